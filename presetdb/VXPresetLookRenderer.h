#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Renders a preset's look: its 976-byte settings record applied to a picture.
// The presets database asks for it to learn a preset's colours.
class VXPresetLookRenderer {
public:
    virtual ~VXPresetLookRenderer() = default;
    // A null picture with a reason in `error` when the look cannot be made.
    virtual QImage render(const QImage &picture, const QByteArray &values, QString *error) = 0;
};
