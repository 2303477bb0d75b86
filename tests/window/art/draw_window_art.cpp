// Draws the preview's cursors and the zoom button's icon. Run by hand when the
// artwork changes:
//   facetra-window-art <resources/window folder>
// The fill cursors pour at (9, 19) and the pickers point at (2, 19): the
// canvas sets those hot spots.
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

bool save(const QDir &dir, const QString &name, const QImage &image)
{
    const bool ok = image.save(dir.filePath(name));
    std::printf("%s %s\n", ok ? "wrote" : "failed", qPrintable(dir.filePath(name)));
    return ok;
}

QImage canvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A tipped bucket with a drop falling from its lip to the hot spot.
QImage fillCursor(const QColor &paint)
{
    QImage image = canvas(20);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(11, 7);
    p.rotate(-35);
    QPainterPath bucket;
    bucket.moveTo(-5, -4);
    bucket.lineTo(5, -4);
    bucket.lineTo(4, 6);
    bucket.lineTo(-4, 6);
    bucket.closeSubpath();
    p.setPen(QPen(Qt::white, 3));
    p.drawPath(bucket);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(235, 235, 235));
    p.drawPath(bucket);
    p.setBrush(paint);
    p.drawEllipse(QRectF(-5, -6, 10, 4));
    p.resetTransform();
    QPainterPath drop;
    drop.moveTo(9, 12);
    drop.cubicTo(12, 16, 11.5, 19, 9, 19);
    drop.cubicTo(6.5, 19, 6, 16, 9, 12);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(paint);
    p.drawPath(drop);
    return image;
}

// A pipette from the upper right down to its tip at (2, 19); the bulb shows
// which colour it picks.
QImage pickerCursor(const QColor &bulb)
{
    QImage image = canvas(24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.5, 19.5), QPointF(15, 7));
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.5, 19.5), QPointF(15, 7));
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(bulb);
    p.drawEllipse(QRectF(13, 2, 9, 9));
    return image;
}

QImage magnifier()
{
    QImage image = canvas(48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(221, 221, 221), 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(6, 6, 24, 24));
    p.setPen(QPen(QColor(221, 221, 221), 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(28, 28), QPointF(41, 41));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: facetra-window-art <resources/window folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = save(dir, QStringLiteral("fillcursor_red.png"), fillCursor(QColor(230, 30, 30)));
    ok = save(dir, QStringLiteral("fillcursor_green.png"), fillCursor(QColor(30, 200, 40))) && ok;
    ok = save(dir, QStringLiteral("fillcursor_blue.png"), fillCursor(QColor(40, 80, 240))) && ok;
    ok = save(dir, QStringLiteral("bgcolor_picker.png"), pickerCursor(Qt::white)) && ok;
    ok = save(dir, QStringLiteral("magnifier.png"), magnifier()) && ok;
    return ok ? 0 : 1;
}
