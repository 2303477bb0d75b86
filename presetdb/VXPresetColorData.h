#pragma once

#include "presetdb/VXPresetColors.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

class VXPresetLookRenderer;

// The colour data of presets, from each preset's look on a small reference
// photograph, kept per preset id and settings so each look is made once.
class VXPresetColorData {
public:
    // The renderer is not owned.
    VXPresetColorData(VXPresetLookRenderer *renderer, QImage reference);

    // The reference photograph installed under the resources folder.
    static QString referencePath(const QString &resourcesDir);

    bool colorsFor(int presetId, const QByteArray &values, VXPresetColors *out, QString *error);
    int cachedCount() const { return m_cache.size(); }

private:
    VXPresetLookRenderer *m_renderer;
    QImage m_reference;
    QHash<QByteArray, VXPresetColors> m_cache;
};
