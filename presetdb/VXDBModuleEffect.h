#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

// One preset row of the presets database in memory. Writes only read it;
// reads hand back new records that the caller deletes.
struct VXDBModuleEffect {
    int effectID = 0;
    QString creatorName;
    int creatorID = 0;
    QString name;
    QString description;
    float price = 0;
    bool isDemo = false;
    QString xml;
    float avgrating = 0;
    int numRatings = 0;
    int numApplied = 0;
    int forAppID = 0;
    int packID = 0;
    QString keywords;
    QString category;
    QString genre;
    QString forAppName;
    QString locale;
    QPixmap beforeImg;
    QPixmap afterImg;
    QPixmap beforeImgTiny;
    QPixmap afterImgTiny;
    float lumVariance = 0;
    float colorVariance = 0;
    int dominantColorR1 = 0;
    int dominantColorG1 = 0;
    int dominantColorB1 = 0;
    int dominantColorR2 = 0;
    int dominantColorG2 = 0;
    int dominantColorB2 = 0;
    QString colorPalette;
    QString colorWeights;
    QString colorModel;
    QByteArray params;
    QString fileName;
};
