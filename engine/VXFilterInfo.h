#pragma once

#include <QString>
#include <QStringList>

// Description of one effect script, built from the properties it assigns.
struct VXFilterInfo {
    QString name;
    QString provider;
    QString url;
    QString email;
    QString about;
    QStringList genres;
    QStringList effectsUsed;
    bool allowTuning = false;
    int formatSupport = 0;
    bool needsInputMask = false;
    int zoomSupport = 0;
    int priority = 0;
};
