#pragma once

#include <QPolygon>
#include <QString>

#include <functional>

// The built-in presets that a list choice applies: film grains set the grain
// sliders, tone curves the curve tool. Unknown names give the last row.
class VxChoicePresets {
public:
    struct Grain {
        float contrast;
        float size;
    };

    // Exact, case-sensitive film names.
    static Grain grainFor(const QString &film);
    // The choice is compared with the shown (translated) name of each curve.
    static QPolygon curveFor(const QString &choice, const std::function<QString(const QString &)> &shownName);
};
