#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QVector>

struct VXDBModuleEffect;

// The colour data of a preset's look: five colours found by k-means, each
// with its share of the pixels, and the spread of lightness and of colour.
struct VXPresetColors {
    enum { PaletteSize = 5 };

    QVector<QColor> palette; // largest share first
    QVector<float> weights;  // shares of the pixels, same order, summing to 1
    float lumVariance = 0;   // variance of luma, luma read 0..1
    float colorVariance = 0; // mean variance of the two chroma channels, read 0..1

    // "r,g,b  r,g,b  ..." and "w w ...", as preset files and rows keep them.
    QString paletteText() const;
    QString weightsText() const;
    // Writes palette, weights, variances and the two dominant colours.
    void applyTo(VXDBModuleEffect *record) const;

    // False with a reason for an empty picture.
    static bool fromImage(const QImage &image, VXPresetColors *out, QString *error);
};
