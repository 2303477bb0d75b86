/*
 * Converts pictures both ways: files are shrunk or enlarged and encoded for storing, and stored
 * bytes are checked by their header before being decoded for display.
 */
#include "exchange/VXExchangePicture.h"

#include "exchange/VXExchangeTypes.h"
#include "presetdb/VXDBRows.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {
const int kLongerSide = 400;
}

QByteArray VXExchangePicture::fromFile(const QString &path)
{
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull())
        return QByteArray();
    // 800 by 600 becomes 400 by 300, and 600 by 800 becomes 300 by 400.
    const QImage scaled = picture.width() > picture.height()
                              ? picture.scaledToWidth(kLongerSide, Qt::SmoothTransformation)
                              : picture.scaledToHeight(kLongerSide, Qt::SmoothTransformation);
    return VXDBRows::jpeg(scaled);
}

QPixmap VXExchangePicture::toPixmap(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Must come before read(); a format that cannot tell its size is refused too.
    const QSize size = reader.size();
    if (!size.isValid() || qMax(size.width(), size.height()) > VXExchangeLimits::PictureSide)
        return QPixmap();
    return QPixmap::fromImage(reader.read());
}
