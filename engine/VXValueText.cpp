/*
 * Reads and writes the texts that stand for colours, centre points, focal planes and curves.
 * formOf tells which form a text has, and the reader for that form then cuts off the leading word
 * by its fixed length, without checking it again. Components that are not numbers read as 0; the
 * colour and centre readers answer nullopt when there is no comma at all.
 */
#include "engine/VXValueText.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// The form's word and opening parenthesis come first; a doubled parenthesis
// and the closing one are dropped as well.
QString innerText(const QString &text)
{
    QString inner = text.mid(4);
    if (inner.startsWith(QLatin1Char('(')))
        inner.remove(0, 1);
    // Trimmed before the cut, so that trailing blanks do not take the place of the closing
    // parenthesis: "RGB(255, 128, 0) " leaves "255, 128, 0".
    inner = inner.trimmed();
    inner.chop(1);
    return inner;
}

// Expects at least one comma, which the callers check first. With two components the second also
// serves as the third: "10,20" gives 10, 20, 20.
std::array<QString, 3> splitComponents(const QString &inner)
{
    const int first = inner.indexOf(QLatin1Char(','));
    const QString rest = inner.mid(first + 1);
    const int second = rest.indexOf(QLatin1Char(','));
    if (second < 0)
        return {inner.left(first), rest, rest};
    return {inner.left(first), rest.left(second), rest.mid(second + 1)};
}

int readInt(const QString &part)
{
    bool ok = false;
    const int value = part.trimmed().toInt(&ok);
    return ok ? value : 0;
}

double readDouble(const QString &part)
{
    bool ok = false;
    const double value = part.trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

bool isFraction(double value)
{
    return value > 0.0 && value <= 1.0;
}

} // namespace

// The words are looked for anywhere in the text and the first match in this order wins; a text
// with none of them is a plain choice.
VXValueText::Form VXValueText::formOf(const QString &text)
{
    if (text.contains(QLatin1String("RGB(")))
        return Form::Color;
    if (text.contains(QLatin1String("HSV")))
        return Form::HsvColor;
    if (text.contains(QLatin1String("POS")))
        return Form::Center;
    if (text.contains(QLatin1String("FOCUS")))
        return Form::FocalPlane;
    if (text.contains(QLatin1String("CURVE")))
        return Form::Curve;
    return Form::Choice;
}

std::optional<std::array<int, 3>> VXValueText::readColor(const QString &text)
{
    const QString inner = innerText(text);
    if (!inner.contains(QLatin1Char(',')))
        return std::nullopt;
    const auto parts = splitComponents(inner);
    return std::array<int, 3>{readInt(parts[0]), readInt(parts[1]), readInt(parts[2])};
}

// The text holds thousandths: "HSV(500, 1000, 250)" gives 0.5, 1.0, 0.25.
std::optional<std::array<double, 3>> VXValueText::readHsvColor(const QString &text)
{
    const QString inner = innerText(text);
    if (!inner.contains(QLatin1Char(',')))
        return std::nullopt;
    const auto parts = splitComponents(inner);
    return std::array<double, 3>{readDouble(parts[0]) / 1000.0, readDouble(parts[1]) / 1000.0,
                                 readDouble(parts[2]) / 1000.0};
}

std::optional<QPointF> VXValueText::readCenter(const QString &text)
{
    const QString inner = innerText(text);
    const int comma = inner.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const float x = static_cast<float>(readDouble(inner.left(comma)));
    const float y = static_cast<float>(readDouble(inner.mid(comma + 1)));
    // One coordinate outside the range, zero included, discards both: "POS(0, 0.3)" gives the
    // middle, 0.5 and 0.5. Unreadable numbers arrive as 0 and end here too.
    if (!isFraction(x) || !isFraction(y))
        return QPointF(0.5, 0.5);
    return QPointF(x, y);
}

float VXValueText::readFocalPlane(const QString &text)
{
    // Skips the six characters of "FOCUS(". Without a closing parenthesis indexOf gives -1, and
    // left then returns the whole rest.
    const QString inner = text.mid(6).trimmed();
    return static_cast<float>(readDouble(inner.left(inner.indexOf(QLatin1Char(')')))));
}

QPolygon VXValueText::readCurve(const QString &text)
{
    QString inner = text.mid(6);
    if (inner.startsWith(QLatin1String("((")))
        inner.remove(0, 1);
    inner = inner.trimmed();
    inner.chop(1);

    // Walks the text once: a text from a preset may hold any number of "(".
    QPolygon points;
    // One point for each opening parenthesis, so "CURVE()" gives an empty polygon.
    const int count = inner.count(QLatin1Char('('));
    const int size = inner.size();
    int pos = 0;
    for (int i = 0; i < count; ++i) {
        // Steps over the point's "(". In "(0,0),(255,255)" the first point leaves pos at 6, the
        // second "(", and this moves it to 7. The clamp to size keeps pos within the text when
        // delimiters are missing; the searches then give -1 and the number is read from what
        // remains.
        pos = qMin(pos + 1, size);
        const int comma = inner.indexOf(QLatin1Char(','), pos);
        const int x = readInt(inner.midRef(pos, comma < 0 ? -1 : comma - pos).toString());
        if (comma >= 0)
            pos = comma + 1;
        const int close = inner.indexOf(QLatin1Char(')'), pos);
        const int y = readInt(inner.midRef(pos, close < 0 ? -1 : close - pos).toString());
        // Past the ")" and, between points, the "," after it.
        pos = close < 0 ? size : qMin(close + (i == count - 1 ? 1 : 2), size);
        points << QPoint(x, y);
    }
    return points;
}

QString VXValueText::colorText(float red, float green, float blue)
{
    return QStringLiteral("RGB(%1, %2, %3)").arg(truncated(red)).arg(truncated(green)).arg(truncated(blue));
}

QString VXValueText::centerText(float x, float y)
{
    return QStringLiteral("POS(%1, %2)").arg(QString::number(x, 'g', 6), QString::number(y, 'g', 6));
}

// Writes the form readCurve takes apart, for example "CURVE((0,0),(255,255))".
QString VXValueText::curveText(const QPolygon &points)
{
    QStringList parts;
    for (const QPoint &point : points)
        parts << QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y());
    return QLatin1String("CURVE(") + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Cuts towards zero, 254.9 to 254 and -3.7 to -3. Converting NaN or a value beyond the int range
// is undefined in C++, so NaN becomes 0 and the others stop at the nearest limit before the cast.
int VXValueText::truncated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
