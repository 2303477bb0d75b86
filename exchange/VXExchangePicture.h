#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>

namespace VXExchangePicture {

// The picture in the file as the exchange keeps it: smoothly scaled, aspect
// kept, to 400 pixels on the longer side (a square one to 400 high; smaller
// ones are enlarged), as JPEG at the writer's default quality. Empty when the
// file does not hold a readable picture.
QByteArray fromFile(const QString &path);

// A stored picture for a listing; null when its bytes do not decode, or when
// their header gives more than VXExchangeLimits::PictureSide pixels on a side
// (such a picture is never decoded).
QPixmap toPixmap(const QByteArray &bytes);

} // namespace VXExchangePicture
