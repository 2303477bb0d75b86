/*
 * Looks up built-in presets by name: a film gives a grain contrast and size, a curve name gives
 * the points of a tone curve. Both lookups scan a constant table from the top, return a copy of
 * the first match and have a fallback for an unknown name.
 */
#include "panel/VxChoicePresets.h"

#include <QLatin1String>
#include <QVector>

#include <initializer_list>

namespace {

struct FilmRow {
    const char *film;
    VxChoicePresets::Grain grain;
};

// Grain follows the film speed: 25, 50, 100 and 125, 400, 3200.
const VxChoicePresets::Grain kIso25{1.0f, 22.0f};
const VxChoicePresets::Grain kIso50{1.0f, 28.0f};
const VxChoicePresets::Grain kIso100{1.25f, 32.5f};
const VxChoicePresets::Grain kIso400{1.5f, 40.0f};
const VxChoicePresets::Grain kIso3200{1.75f, 45.0f};

// Films of 100 and 125 share their values: "Kodak Pro PlusX 125" gets contrast 1.25 and size 32.5.
const FilmRow kFilms[] = {
    {"Efke KB 25", kIso25},
    {"Efke KB 50", kIso50},
    {"Efke KB 100", kIso100},
    {"Fomapan Profiline 100", kIso100},
    {"Fuji Neopan Acros 100", kIso100},
    {"Fuji Neopan Presto 400", kIso400},
    {"Ilford Delta 3200", kIso3200},
    {"Ilford PanF Plus 50", kIso50},
    {"Kentmere 100", kIso100},
    {"Kodak TMaxPro 100", kIso100},
    {"Kodak TMaxPro 3200", kIso3200},
    {"Rollei Pan 25", kIso25},
    {"Kodak TriX 400", kIso400},
    {"Kodak Pro PlusX 125", kIso100},
    {"Kodak Pro BW400CN 400", kIso400},
    {"Kodak TMax Pro 400", kIso400},
    {"Ilford XP2 Super 400", kIso400},
    {"Ilford HP5 Plus 400", kIso400},
    {"Ilford FP4 Plus 125", kIso100},
    {"Kentmere 400", kIso400},
    {"Ilford Delta Pro 400", kIso400},
};

struct CurveRow {
    const char *name;
    std::initializer_list<QPoint> points;
};

// A point with y above x brightens: "Lighter" lifts 110 to 137, while "Darker" lowers 141 to 118.
const CurveRow kCurves[] = {
    {"Lighter", {{0, 0}, {110, 137}, {255, 255}}},
    {"Darker", {{0, 0}, {141, 118}, {255, 255}}},
    {"Negative", {{0, 254}, {254, 0}}},
    {"Light Contrast", {{0, 0}, {74, 68}, {179, 184}, {255, 255}}},
    {"Medium Contrast", {{0, 0}, {83, 71}, {171, 179}, {255, 255}}},
    {"Medium Contrast II", {{0, 0}, {46, 31}, {83, 71}, {171, 179}, {209, 225}, {255, 255}}},
    {"Strong Contrast", {{0, 0}, {49, 35}, {75, 64}, {184, 198}, {255, 255}}},
    {"Strong Contrast II", {{0, 0}, {85, 71}, {168, 187}, {255, 255}}},
};

} // namespace

VxChoicePresets::Grain VxChoicePresets::grainFor(const QString &film)
{
    for (const FilmRow &row : kFilms) {
        if (film == QLatin1String(row.film))
            return row.grain;
    }
    // An unknown film gets contrast 1.5 and size 40.
    return kIso400;
}

QPolygon VxChoicePresets::curveFor(const QString &choice, const std::function<QString(const QString &)> &shownName)
{
    for (const CurveRow &row : kCurves) {
        // Each table name goes through shownName before the comparison, so shownName must hold a
        // callable function.
        if (choice == shownName(QLatin1String(row.name)))
            return QPolygon(QVector<QPoint>(row.points));
    }
    // The fallback is the straight line from corner to corner, which leaves each tone as it is.
    return QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(255, 255)});
}
