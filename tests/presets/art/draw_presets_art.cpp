// Draws the presets' pictures into the given folder (resources/images).
//   facetra-presets-art <folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// A plain folder: a back with a tab and a lighter front flap, drawn on a 32-pixel grid.
QImage folder(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 32.0, side / 32.0);

    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(3, 6.5);
    back.quadTo(3, 5, 4.5, 5);
    back.lineTo(12, 5);
    back.lineTo(14.5, 8);
    back.lineTo(27.5, 8);
    back.quadTo(29, 8, 29, 9.5);
    back.lineTo(29, 25.5);
    back.quadTo(29, 27, 27.5, 27);
    back.lineTo(4.5, 27);
    back.quadTo(3, 27, 3, 25.5);
    back.closeSubpath();
    painter.setPen(QPen(QColor(120, 92, 40), 1.0));
    painter.setBrush(QColor(196, 152, 72));
    painter.drawPath(back);

    QPainterPath front;
    front.moveTo(3, 12);
    front.lineTo(29, 12);
    front.lineTo(29, 25.5);
    front.quadTo(29, 27, 27.5, 27);
    front.lineTo(4.5, 27);
    front.quadTo(3, 27, 3, 25.5);
    front.closeSubpath();
    QLinearGradient light(0, 12, 0, 27);
    light.setColorAt(0, QColor(240, 204, 124));
    light.setColorAt(1, QColor(218, 174, 92));
    painter.setBrush(light);
    painter.drawPath(front);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString path = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("folder.png"));
    const bool ok = folder(32).save(path);
    std::printf("%s %s\n", ok ? "wrote" : "failed", qPrintable(path));
    return ok ? 0 : 1;
}
