#pragma once

#include <QString>
#include <QStringList>

// One selective tool that a radio choice can make the target of a group's
// shared strength slider.
struct VxToolTarget {
    const char *word;       // contained in the choice
    const char *key;        // special value that holds the tool's strength
    int id;                 // tool event that makes the window switch masks
    double mask;            // number of the tool's mask, sent with the event
    const char *background; // slider background; null keeps the slider's
    bool sliderShown;
    bool zeroShowsDefault;  // a strength never set shows as 0.2
    bool pushed;            // the loaded strength is pushed into the model
};

// The targets one set of sliders serves, picked by a word that a choice
// contains (case-sensitive, first word wins): the selective tools, whose
// strength is filed under the tool, and the edge sides, whose sliders are
// filed under the side word followed by the slider's name.
class VxSharedTargets {
public:
    static const VxToolTarget *toolIn(const QString &choice);
    // The first side word of the choice, or an empty text.
    static QString sideIn(const QString &choice);
    // The sliders a side choice re-targets, in loading order.
    static QStringList edgeSliders();
    static QString sideKey(const QString &side, const QString &sliderName);
    // What the strength slider shows for a tool whose stored strength is stored.
    static double strengthToShow(const VxToolTarget &tool, float stored);
};
