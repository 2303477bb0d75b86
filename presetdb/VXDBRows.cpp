/*
 * Turns preset records into bound values for an insert, and result rows back into new records that
 * the caller owns. Reading goes by position: each read function takes its values by index from one
 * column list, so list and function must change together. Writing goes by name: the text of
 * insertSql() has to be prepared on the query before bindRecord() fills its placeholders. Pictures
 * travel as JPEG bytes. Nothing is kept between calls.
 */
#include "presetdb/VXDBRows.h"

#include "presetdb/VXDBSchema.h"
#include "presetdb/VXDBStatement.h"

#include <QBuffer>
#include <QColor>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

// Columns every search reads, in the order readSearchRow takes them.
const char kSearchColumnList[] =
    "effectID, name, description, xml, avgrating, keyWords, category, genre, forAppID, colorPalette, "
    "colorWeights, dominantColorR1, dominantColorG1, dominantColorB1, colorModel, locale, forAppName, params, "
    "fileName, creatorName";
// Columns of the listings; the first sixteen are the table's first sixteen.
const char kListingColumnList[] =
    "effectID, creatorName, creatorID, name, description, price, isDemo, xml, avgrating, numRatings, numApplied, "
    "forAppID, packID, keywords, category, genre, beforeImgTiny, afterImgTiny";

// Empty bytes, as stored for a missing picture, and bytes that no image reader accepts both give a
// null picture, so the rest of the row still loads.
QPixmap decoded(const QVariant &value)
{
    QPixmap picture;
    const QByteArray bytes = value.toByteArray();
    if (!bytes.isEmpty())
        picture.loadFromData(bytes);
    return picture;
}

// Not-a-number or infinite figures are stored as 0.
float finite(float value)
{
    // SQLite stores a bound NaN as NULL, which comparisons in a WHERE clause do not match; 0 stays
    // comparable.
    return std::isfinite(value) ? value : 0.0f;
}

struct HueFigures {
    int hue, saturation, lightness;
};

// Clamping comes first because one part outside 0 to 255 makes the whole QColor invalid. Red 300
// with green and blue 0 counts as 255, 0, 0 and gives hue 0 and saturation 255. Black, white and
// greys have no hue; Qt reports -1 for them, and that value reaches the hue columns.
HueFigures hueFigures(int r, int g, int b)
{
    const QColor colour(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    return {colour.hslHue(), colour.hsvSaturation(), colour.lightness()};
}

} // namespace

namespace VXDBRows {

QString searchColumns()
{
    return QLatin1String(kSearchColumnList);
}

QString listingColumns()
{
    return QLatin1String(kListingColumnList);
}

// The argument enters the statement as it stands, so outside values belong in it as placeholders,
// as in "WHERE effectID = ?". One arg() call fills both markers, so a %1 inside the argument is
// left alone.
QString searchSql(const QString &rest)
{
    return QStringLiteral("SELECT %1 FROM effects_cache_t %2").arg(QLatin1String(kSearchColumnList), rest);
}

// The record is partial: creatorID, price, packID, the pictures, the variances and the second
// dominant colour, among others, are not selected and keep their defaults. A column added mid-list
// shifts every index after it.
VXDBModuleEffect *readSearchRow(const VXDBStatement &q)
{
    auto *r = new VXDBModuleEffect;
    r->effectID = q.integer(0);
    r->name = q.text(1);
    r->description = q.text(2);
    r->xml = q.text(3);
    r->avgrating = q.real(4);
    r->keywords = q.text(5);
    r->category = q.text(6);
    r->genre = q.text(7);
    r->forAppID = q.integer(8);
    r->colorPalette = q.text(9);
    r->colorWeights = q.text(10);
    r->dominantColorR1 = q.integer(11);
    r->dominantColorG1 = q.integer(12);
    r->dominantColorB1 = q.integer(13);
    r->colorModel = q.text(14);
    r->locale = q.text(15);
    r->forAppName = q.text(16);
    r->params = q.bytes(17);
    r->fileName = q.text(18);
    r->creatorName = q.text(19);
    return r;
}

// Positions 16 and 17 hold the small pictures in the listings and the
// full-size ones when every column is read.
VXDBModuleEffect *readListingRow(const QSqlQuery &q, bool fullPictures)
{
    // With fullPictures the statement must select every column in declared order. Even then
    // nothing past position 17 is read, so params, fileName and the colour fields keep their
    // defaults.
    auto *r = new VXDBModuleEffect;
    r->effectID = q.value(0).toInt();
    r->creatorName = q.value(1).toString();
    r->creatorID = q.value(2).toInt();
    r->name = q.value(3).toString();
    r->description = q.value(4).toString();
    r->price = q.value(5).toFloat();
    r->isDemo = q.value(6).toBool();
    r->xml = q.value(7).toString();
    r->avgrating = q.value(8).toFloat();
    r->numRatings = q.value(9).toInt();
    r->numApplied = q.value(10).toInt();
    r->forAppID = q.value(11).toInt();
    r->packID = q.value(12).toInt();
    r->keywords = q.value(13).toString();
    r->category = q.value(14).toString();
    r->genre = q.value(15).toString();
    (fullPictures ? r->beforeImg : r->beforeImgTiny) = decoded(q.value(16));
    (fullPictures ? r->afterImg : r->afterImgTiny) = decoded(q.value(17));
    return r;
}

QByteArray jpeg(const QPixmap &picture)
{
    return picture.isNull() ? QByteArray() : jpeg(picture.toImage());
}

QByteArray jpeg(const QImage &picture)
{
    QByteArray bytes;
    if (picture.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", -1);
    return bytes;
}

// Column names and placeholders come from one list, so they cannot drift apart, but a column added
// to the schema also needs a bindValue in bindRecord(). A plain INSERT fails when the effectID
// already has a row, and that row stays unchanged.
QString insertSql()
{
    const QStringList columns = VXDBSchema::effectColumns();
    QStringList placeholders;
    for (const QString &column : columns)
        placeholders << QLatin1Char(':') + column;
    return QStringLiteral("INSERT INTO effects_cache_t (%1) VALUES (%2)")
        .arg(columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
}

// Binding by name frees these lines from the declared order. The dominant colours are stored as
// given, while their hue figures come from clamped copies.
void bindRecord(QSqlQuery &q, const VXDBModuleEffect &r)
{
    q.bindValue(QStringLiteral(":effectID"), r.effectID);
    q.bindValue(QStringLiteral(":creatorName"), r.creatorName);
    q.bindValue(QStringLiteral(":creatorID"), r.creatorID);
    q.bindValue(QStringLiteral(":name"), r.name);
    q.bindValue(QStringLiteral(":description"), r.description);
    q.bindValue(QStringLiteral(":price"), finite(r.price));
    q.bindValue(QStringLiteral(":isDemo"), r.isDemo);
    q.bindValue(QStringLiteral(":xml"), r.xml);
    q.bindValue(QStringLiteral(":avgrating"), finite(r.avgrating));
    q.bindValue(QStringLiteral(":numRatings"), r.numRatings);
    q.bindValue(QStringLiteral(":numApplied"), r.numApplied);
    q.bindValue(QStringLiteral(":forAppID"), r.forAppID);
    q.bindValue(QStringLiteral(":packID"), r.packID);
    q.bindValue(QStringLiteral(":keywords"), r.keywords);
    q.bindValue(QStringLiteral(":category"), r.category);
    q.bindValue(QStringLiteral(":genre"), r.genre);
    q.bindValue(QStringLiteral(":beforeImg"), jpeg(r.beforeImg));
    q.bindValue(QStringLiteral(":afterImg"), jpeg(r.afterImg));
    // The before picture alone decides whether both small ones are 80 wide or 80 high.
    const bool wide = r.beforeImg.width() > r.beforeImg.height();
    // The small pictures are made anew from the full-size ones; any the record already carries are
    // ignored. A before picture of 800 by 600 is wide and becomes 80 by 60, one of 600 by 800
    // becomes 60 by 80, and a square one takes the height branch. A missing before picture has
    // width and height 0, so the after picture is then scaled to 80 high.
    auto tiny = [wide](const QPixmap &picture) {
        if (picture.isNull())
            return QByteArray();
        return jpeg(wide ? picture.scaledToWidth(80, Qt::FastTransformation)
                         : picture.scaledToHeight(80, Qt::FastTransformation));
    };
    q.bindValue(QStringLiteral(":beforeImgTiny"), tiny(r.beforeImg));
    q.bindValue(QStringLiteral(":afterImgTiny"), tiny(r.afterImg));
    q.bindValue(QStringLiteral(":params"), r.params);
    q.bindValue(QStringLiteral(":fileName"), r.fileName);
    q.bindValue(QStringLiteral(":lumVariance"), finite(r.lumVariance));
    q.bindValue(QStringLiteral(":colorVariance"), finite(r.colorVariance));
    const HueFigures first = hueFigures(r.dominantColorR1, r.dominantColorG1, r.dominantColorB1);
    const HueFigures second = hueFigures(r.dominantColorR2, r.dominantColorG2, r.dominantColorB2);
    q.bindValue(QStringLiteral(":hueColor1"), first.hue);
    q.bindValue(QStringLiteral(":satColor1"), first.saturation);
    q.bindValue(QStringLiteral(":lumColor1"), first.lightness);
    q.bindValue(QStringLiteral(":hueColor2"), second.hue);
    q.bindValue(QStringLiteral(":satColor2"), second.saturation);
    q.bindValue(QStringLiteral(":lumColor2"), second.lightness);
    q.bindValue(QStringLiteral(":dominantColorR1"), r.dominantColorR1);
    q.bindValue(QStringLiteral(":dominantColorG1"), r.dominantColorG1);
    q.bindValue(QStringLiteral(":dominantColorB1"), r.dominantColorB1);
    q.bindValue(QStringLiteral(":dominantColorR2"), r.dominantColorR2);
    q.bindValue(QStringLiteral(":dominantColorG2"), r.dominantColorG2);
    q.bindValue(QStringLiteral(":dominantColorB2"), r.dominantColorB2);
    q.bindValue(QStringLiteral(":locale"), r.locale);
    q.bindValue(QStringLiteral(":forAppName"), r.forAppName);
    q.bindValue(QStringLiteral(":colorModel"), r.colorModel);
    q.bindValue(QStringLiteral(":colorPalette"), r.colorPalette);
    q.bindValue(QStringLiteral(":colorWeights"), r.colorWeights);
}

} // namespace VXDBRows
