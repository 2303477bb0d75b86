#pragma once

#include <QPointF>
#include <QPolygon>
#include <QString>

#include <array>
#include <optional>

// Readers and writers of the value texts that carry colours, centre points,
// focal planes and curves through presets, snapshots and the host record.
// Malformed texts never fail: unreadable numbers read as 0 and a text without
// its separators reads as nothing.
class VXValueText {
public:
    enum class Form { Color, HsvColor, Center, FocalPlane, Curve, Choice };

    // Which reader takes the text; the markers are searched anywhere, in this order.
    static Form formOf(const QString &text);

    // "RGB(r, g, b)" as integers; nothing when no "," remains.
    static std::optional<std::array<int, 3>> readColor(const QString &text);
    // "HSV(h, s, v)", each divided by 1000; nothing when no "," remains.
    static std::optional<std::array<double, 3>> readHsvColor(const QString &text);
    // "POS(x, y)" as fractions in (0, 1]; anything else becomes the middle.
    static std::optional<QPointF> readCenter(const QString &text);
    // "FOCUS(f)"; 0 when unreadable.
    static float readFocalPlane(const QString &text);
    // "CURVE((x,y),...)"; empty when no point is given.
    static QPolygon readCurve(const QString &text);

    static QString colorText(float red, float green, float blue);
    static QString centerText(float x, float y);
    static QString curveText(const QPolygon &points);

    // Truncates toward zero, saturating at the int range (NaN reads as 0).
    static int truncated(double value);
};
