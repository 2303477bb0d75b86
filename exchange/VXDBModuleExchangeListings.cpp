// Pages and counts of the exchange's effects.
#include "exchange/VXExchangePicture.h"
#include "exchange/VXExchangeTypes.h"
#include "presetdb/VXDBModule.h"
#include "presetdb/VXDBSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

const char kImagesNotRead[] = "IMAGE Not read back ";

// Positions of the columns the listings read.
enum Column {
    // The order must match the SELECT list in exchangeListing, since values are fetched by
    // position. Xml, at 6, is the IF expression and XmlBytes, at 15, the LENGTH at the end; a new
    // column has to be added in both places at the same position.
    EffectId, CreatorId, Name, Description, Price, IsDemo, Xml, AvgRating, NumRatings, NumApplied, ForApp, PackId,
    KeyWords, Category, Genre, XmlBytes
};

// LIMIT with numbers the program formats, within a page's bounds.
QString page(int start, int count, QString *err)
{
    // Start 40 and count 20 give " LIMIT 40, 20". The leading space is needed because filters end
    // without one. A count of 0 is accepted and gives an empty page, not an error.
    if (start >= 0 && count >= 0 && count <= VXExchangeLimits::PageEffects)
        return QStringLiteral(" LIMIT %1, %2").arg(start).arg(count);
    if (err)
        *err = QStringLiteral("An exchange page holds 0 to %1 effects from a start of 0 or more")
                   .arg(VXExchangeLimits::PageEffects);
    // The empty text marks a refused page; exchangeListing tests for it and runs no statement.
    return QString();
}

// The keyword keeps its LIKE wildcards; it is bound once per column tested.
const QString &keywordFilter()
{
    // The five marks must stay in step with the five values of keywordValues, which both the
    // listing and the count bind to this filter.
    static const QString filter = QStringLiteral(
        "WHERE keyWords LIKE ? OR category LIKE ? OR genre LIKE ? OR name LIKE ? OR description LIKE ?");
    return filter;
}

// The keyword "sun" becomes "%sun%", found anywhere in a column. An empty keyword becomes "%%",
// which matches any text that is not NULL.
QVariantList keywordValues(const QString &keyword)
{
    const QString pattern = QLatin1Char('%') + keyword + QLatin1Char('%');
    return {pattern, pattern, pattern, pattern, pattern};
}

// Builds a new record from the row q stands on; the caller owns it. creatorName is not part of the
// row and is set by exchangeListing afterwards.
VXDBModuleEffect *exchangeRecord(const QSqlQuery &row, const QByteArray &before,
                                             const QByteArray &after)
{
    auto *record = new VXDBModuleEffect;
    record->effectID = row.value(EffectId).toInt();
    record->creatorID = row.value(CreatorId).toInt();
    record->name = row.value(Name).toString();
    record->description = row.value(Description).toString();
    record->price = row.value(Price).toFloat();
    record->isDemo = row.value(IsDemo).toInt() != 0;
    record->xml = QString::fromUtf8(row.value(Xml).toByteArray());
    record->avgrating = row.value(AvgRating).toFloat();
    record->numRatings = row.value(NumRatings).toInt();
    record->numApplied = row.value(NumApplied).toInt();
    record->forAppID = row.value(ForApp).toInt();
    record->packID = row.value(PackId).toInt();
    record->keywords = row.value(KeyWords).toString();
    record->category = row.value(Category).toString();
    record->genre = row.value(Genre).toString();
    record->beforeImg = VXExchangePicture::toPixmap(before);
    record->afterImg = VXExchangePicture::toPixmap(after);
    return record;
}

} // namespace

// Common path of all listings: connect, check the page, run the filtered statement, then look up
// the creator's name and the pictures for each row. The records are allocated with new and pass to
// the caller. A text in err does not mean an empty result, since a row left out sets it while the
// others are still returned. err may be null.
QVector<VXDBModuleEffect *> VXDBModule::exchangeListing(QString *err, const QString &filter,
                                                        const QVariantList &values, int start, int count)
{
    QVector<VXDBModuleEffect *> records;
    QString why;
    if (checkExchange(why) == ExchangeOpenFailed) {
        if (err)
            *err = why;
        return records;
    }
    const QString limit = page(start, count, err);
    if (limit.isEmpty())
        return records;
    // A text or picture over its bound never leaves the server.
    QSqlQuery q;
    // The filter is appended after arg() has run, so a percent sign in it is not taken for a
    // placeholder. Values for its question marks are bound in order by position.
    const QString sql = QStringLiteral("SELECT effectID, creatorID, name, description, price, isDemo, "
                                       "IF(LENGTH(xml) <= %1, xml, NULL), avgrating, numRatings, numApplied, "
                                       "forApp, packID, keyWords, category, genre, LENGTH(xml) FROM effects_t ")
                            .arg(VXExchangeLimits::EffectTextBytes)
                        + filter + limit;
    if (!VXDBSql::prepareAndRun(q, sql, values)) {
        if (err)
            *err = q.lastError().text();
        return records;
    }
    while (q.next()) {
        // The text itself arrives as NULL when it is too long, so the length column is what tells
        // this case from an effect stored without text, whose length reads as 0 and passes.
        if (q.value(XmlBytes).toLongLong() > VXExchangeLimits::EffectTextBytes) {
            if (err)
                *err = QStringLiteral("An effect whose text is larger than %1 KiB was left out")
                           .arg(VXExchangeLimits::EffectTextBytes / 1024);
            // The row still counts towards the LIMIT, so a page can hold fewer effects than asked
            // for without being the last.
            continue;
        }
        const int effectId = q.value(EffectId).toInt();
        QSqlQuery name;
        QString creatorName;
        // A failed name lookup is tolerated: the effect is listed with an empty creator name.
        if (name.exec(QStringLiteral("SELECT getScreenName(%1)").arg(q.value(CreatorId).toInt())) && name.next())
            creatorName = name.value(0).toString();
        QSqlQuery images;
        // Both bounds use %2, which a single arg() call replaces in both places. A picture over
        // the bound comes as NULL, reads as empty bytes and ends as a null pixmap, while the
        // effect itself stays in the list.
        if (!images.exec(QStringLiteral("SELECT IF(LENGTH(beforeImage) <= %2, beforeImage, NULL), "
                                        "IF(LENGTH(afterImage) <= %2, afterImage, NULL) FROM eximages_t "
                                        "WHERE effectID = %1 LIMIT %3")
                             .arg(effectId)
                             .arg(VXExchangeLimits::PictureBytes)
                             .arg(VXExchangeLimits::PictureRowsPerEffect))) {
            if (err)
                *err = QLatin1String(kImagesNotRead);
            continue;
        }
        // One record is made per picture row, not per effect: an effect with two rows appears
        // twice, one without rows not at all, and PictureRowsPerEffect caps the repeats. The
        // number of records can therefore differ from count.
        while (images.next()) {
            VXDBModuleEffect *record =
                exchangeRecord(q, images.value(0).toByteArray(), images.value(1).toByteArray());
            record->creatorName = creatorName;
            records.append(record);
        }
    }
    return records;
}

// The order clause takes the place of the filter, as no rows are excluded. Any sort value without
// its own case is ordered by average rating, best first.
QVector<VXDBModuleEffect *> VXDBModule::getAllEffectsInChunks(QString &err, int start, int count,
                                                              VXDBModuleSortPref sort)
{
    QString order;
    switch (sort) {
    case SortByNewest:
        order = QStringLiteral("ORDER BY creationTime DESC");
        break;
    case SortByCreator:
        order = QStringLiteral("ORDER BY creatorID ASC");
        break;
    case SortByMostApplied:
        order = QStringLiteral("ORDER BY numApplied DESC");
        break;
    default:
        order = QStringLiteral("ORDER BY avgrating DESC");
        break;
    }
    return exchangeListing(&err, order, {}, start, count);
}

QVector<VXDBModuleEffect *> VXDBModule::getEffectsByCreatorInChunks(QString &err, int creatorId, int start,
                                                                    int count)
{
    // An int formats to digits only, so it can be written into the statement; texts such as genre
    // and category are bound instead.
    return exchangeListing(&err, QStringLiteral("WHERE creatorID = %1").arg(creatorId), {}, start, count);
}

QVector<VXDBModuleEffect *> VXDBModule::getEffectsByKeywordInChunks(QString &err, const QString &keyword,
                                                                    int start, int count)
{
    return exchangeListing(&err, keywordFilter(), keywordValues(keyword), start, count);
}

// The bound is written with up to six significant digits, so 4.5 gives "WHERE avgrating >= 4.5".
// Effects of equal rating are ordered by effectID, which fixes their place across pages.
QVector<VXDBModuleEffect *> VXDBModule::getEffectsByRating(QString &err, float lowestRating, int start, int count)
{
    // Only a number may be written into the statement.
    if (!std::isfinite(lowestRating)) {
        // NaN and infinity would be formatted as words and not as digits, so they are turned away
        // before any connection is made.
        err = QStringLiteral("The lowest rating is not a number");
        return {};
    }
    // One order, so that the pages neither overlap nor leave gaps.
    return exchangeListing(&err,
                           QStringLiteral("WHERE avgrating >= %1 ORDER BY avgrating DESC, effectID ASC")
                               .arg(double(lowestRating), 0, 'g', 6),
                           {}, start, count);
}

QVector<VXDBModuleEffect *> VXDBModule::getEffectsByGenreInChunks(QString &err, const QString &genre, int start,
                                                                  int count)
{
    return exchangeListing(&err, QStringLiteral("WHERE genre = ?"), {genre}, start, count);
}

QVector<VXDBModuleEffect *> VXDBModule::getEffectsByCategoryInChunks(QString &err, const QString &category,
                                                                     int start, int count)
{
    return exchangeListing(&err, QStringLiteral("WHERE category = ?"), {category}, start, count);
}

// Passes no err, so a failed connection, a refused page and a product without effects all look
// like an empty list to the caller.
QVector<VXDBModuleEffect *> VXDBModule::getEffectsForProductInChunks(int start, int count,
                                                                     VXDBModuleProductId product)
{
    return exchangeListing(nullptr, QStringLiteral("WHERE forApp = %1 ORDER BY avgrating DESC").arg(int(product)), {},
                           start, count);
}

// Fetches the matching ids and takes the size of the result. -1 means that the connection or
// statement failed, or that the driver gives no size; 0 means no match. It counts effects, so it
// can differ from the records of a listing, which follow the picture rows.
int VXDBModule::exchangeCount(const QString &filter, const QVariantList &values)
{
    QString ignored;
    if (checkExchange(ignored) == ExchangeOpenFailed)
        return -1;
    QSqlQuery q;
    if (!VXDBSql::prepareAndRun(q, QStringLiteral("SELECT effectID FROM effects_t ") + filter, values))
        return -1;
    return q.size();
}

int VXDBModule::numOfEffects()
{
    // With an empty filter and no values the statement covers the whole table.
    return exchangeCount(QString(), {});
}

int VXDBModule::numOfEffectForProduct(VXDBModuleProductId product)
{
    return exchangeCount(QStringLiteral("WHERE forApp = %1").arg(int(product)), {});
}

int VXDBModule::numOfEffectsForCreator(int creatorId)
{
    return exchangeCount(QStringLiteral("WHERE creatorID = %1").arg(creatorId), {});
}

int VXDBModule::numOfEffectsForKeyWord(const QString &keyword)
{
    // Uses the same filter and values as getEffectsByKeywordInChunks, so the count and the pages
    // select the same effects.
    return exchangeCount(keywordFilter(), keywordValues(keyword));
}

int VXDBModule::numOfEffectsForCategory(const QString &category)
{
    return exchangeCount(QStringLiteral("WHERE category = ?"), {category});
}

int VXDBModule::numOfEffectsForGenre(const QString &genre)
{
    return exchangeCount(QStringLiteral("WHERE genre = ?"), {genre});
}
