/*
 * Gives a preset's colours by rendering its look on the reference picture and remembering the
 * result; a failure is not remembered, so the next call tries again.
 */
#include "presetdb/VXPresetColorData.h"

#include "presetdb/VXPresetLookRenderer.h"

#include <QtEndian>

VXPresetColorData::VXPresetColorData(VXPresetLookRenderer *renderer, QImage reference)
    : m_renderer(renderer), m_reference(std::move(reference))
{
}

QString VXPresetColorData::referencePath(const QString &resourcesDir)
{
    return resourcesDir + QStringLiteral("/Reference/look-reference.png");
}

bool VXPresetColorData::colorsFor(int presetId, const QByteArray &values, VXPresetColors *out, QString *error)
{
    // The id takes a fixed four bytes, low byte first, so two different pairs of id and settings
    // cannot form the same key. Id 258 starts the key with 02 01 00 00.
    QByteArray key(int(sizeof(qint32)), '\0');
    qToLittleEndian<qint32>(presetId, key.data());
    key += values;
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd()) {
        *out = cached.value();
        return true;
    }
    if (!m_renderer || m_reference.isNull()) {
        *error = QStringLiteral("No reference photograph to render looks on");
        return false;
    }
    const QImage look = m_renderer->render(m_reference, values, error);
    if (look.isNull())
        return false;
    VXPresetColors colours;
    if (!VXPresetColors::fromImage(look, &colours, error))
        return false;
    m_cache.insert(key, colours);
    *out = colours;
    return true;
}
