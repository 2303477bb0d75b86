// Draws the presets' pictures and the presets panel's icons into the given
// folder (resources/images).
//   facetra-presets-art <folder>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// A plain folder: a back with a tab and a lighter front flap, drawn on a 32-pixel grid.
QImage folder(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing below keeps to the 32-unit grid whatever the side. With a side of 64 the factor
    // is 2, so x = 29 lands on pixel 58 and the one-unit pen becomes 2 pixels wide.
    painter.scale(side / 32.0, side / 32.0);

    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(3, 6.5);
    // Each rounded corner is a curve whose control point is the square corner itself, here (3, 5),
    // cutting 1.5 units off both edges.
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

    // Painted after the back and over it, so only the part of the back above y = 12, with the tab,
    // stays visible. The lower corners repeat those of the back so that both outlines coincide.
    QPainterPath front;
    front.moveTo(3, 12);
    front.lineTo(29, 12);
    front.lineTo(29, 25.5);
    front.quadTo(29, 27, 27.5, 27);
    front.lineTo(4.5, 27);
    front.quadTo(3, 27, 3, 25.5);
    front.closeSubpath();
    // Gradient points are in the same grid units as the path, so the shading runs from the flap's
    // top edge to its bottom edge.
    QLinearGradient light(0, 12, 0, 27);
    light.setColorAt(0, QColor(240, 204, 124));
    light.setColorAt(1, QColor(218, 174, 92));
    painter.setBrush(light);
    painter.drawPath(front);
    return image;
}


QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and antialiased edges blend with what lies below them,
    // so the canvas must be cleared before drawing.
    image.fill(Qt::transparent);
    return image;
}

// Light strokes on a 32-pixel grid, as the panel's tool icons are drawn.
QImage strokes(const std::function<void(QPainter &)> &draw, const QColor &colour = QColor(221, 221, 221))
{
    QImage image = canvas(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Round caps reach half the pen width past the end points: a line from 6 to 26 covers 4.75 to
    // 27.25. Drawings have to leave that margin inside the 32 pixels.
    painter.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without a brush, closed shapes passed to the painter come out as outlines.
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    return image;
}

QImage plus()
{
    return strokes([](QPainter &p) {
        p.drawLine(QPointF(16, 6), QPointF(16, 26));
        p.drawLine(QPointF(6, 16), QPointF(26, 16));
    });
}

QImage trash()
{
    return strokes([](QPainter &p) {
        p.drawLine(QPointF(6, 9), QPointF(26, 9));
        p.drawLine(QPointF(13, 9), QPointF(13, 6));
        p.drawLine(QPointF(13, 6), QPointF(19, 6));
        p.drawLine(QPointF(19, 6), QPointF(19, 9));
        // The bin is left open at the top, where the lid line at y = 9 closes it. It narrows from
        // 15 units there to 12 at the bottom.
        QPainterPath bin;
        bin.moveTo(8.5, 9);
        bin.lineTo(10, 27);
        bin.lineTo(22, 27);
        bin.lineTo(23.5, 9);
        p.drawPath(bin);
        p.drawLine(QPointF(14, 13), QPointF(14, 23));
        p.drawLine(QPointF(18, 13), QPointF(18, 23));
    });
}

// A tray with an arrow going into it (in) or out of it.
QImage tray(bool in)
{
    return strokes([in](QPainter &p) {
        p.drawPolyline(QPolygonF({QPointF(6, 18), QPointF(6, 26), QPointF(26, 26), QPointF(26, 18)}));
        p.drawLine(QPointF(16, 4), QPointF(16, 20));
        // The shaft is the same both ways and only the head moves. Going in, the tip is at y = 20
        // with its barbs at 14, so it points down; going out, the tip is at 4 with barbs at 10, so
        // it points up.
        const double tip = in ? 20 : 4;
        const double back = in ? 14 : 10;
        p.drawPolyline(QPolygonF({QPointF(11, back), QPointF(16, tip), QPointF(21, back)}));
    });
}

QImage camera()
{
    return strokes([](QPainter &p) {
        QPainterPath body;
        body.addRoundedRect(QRectF(4, 10, 24, 16), 3, 3);
        p.drawPath(body);
        // An open line, since its two ends rest on the top edge of the body at y = 10.
        p.drawPolyline(QPolygonF({QPointF(11, 10), QPointF(13, 6), QPointF(19, 6), QPointF(21, 10)}));
        p.drawEllipse(QPointF(16, 18), 4.5, 4.5);
    });
}

QImage tiles()
{
    return strokes([](QPainter &p) {
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 2; ++col)
                p.drawRect(QRectF(6 + col * 11, 6 + row * 11, 8, 8));
    });
}

QImage options()
{
    return strokes([](QPainter &p) {
        for (int y : {9, 16, 23})
            p.drawLine(QPointF(7, y), QPointF(25, y));
    });
}

QPainterPath starPath(double cx, double cy, double outer, double inner)
{
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        // Angles start straight up, as y grows downwards, and advance by 36 degrees. Even corners
        // lie on the outer radius and odd ones on the inner. For starPath(24, 25, 20, 8.5) the
        // first corner is (24, 5) and the second about (29.0, 18.1).
        const double angle = -M_PI / 2 + k * M_PI / 5;
        const double r = k % 2 ? inner : outer;
        const QPointF point(cx + r * std::cos(angle), cy + r * std::sin(angle));
        if (k == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    return star;
}

// A star of 48 pixels: outlined for a plain preset, filled for a favourite.
QImage star(bool filled)
{
    QImage image = canvas(48, 48);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold(236, 188, 64);
    // Both variants use the same pen width, so the star keeps its size when one picture replaces
    // the other.
    painter.setPen(QPen(filled ? gold : QColor(200, 200, 200), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(filled ? QBrush(gold) : QBrush(Qt::NoBrush));
    // The centre sits one pixel below the middle because a five-pointed star reaches less far down
    // than up: 20 pixels above the centre but about 16.2 below it.
    painter.drawPath(starPath(24, 25, 20, 8.5));
    return image;
}

QImage viewFavorites()
{
    QImage image = canvas(32, 32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn without the shared stroke pen, because this star is a solid shape with no outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(236, 188, 64));
    painter.drawPath(starPath(16, 17, 13, 5.5));
    return image;
}

QImage viewPrevious()
{
    return strokes([](QPainter &p) {
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock. The
        // arc starts at the top and sweeps 300 degrees, leaving a gap between twelve and two
        // o'clock.
        p.drawArc(QRectF(6, 6, 20, 20), 90 * 16, 300 * 16);
        // The corner of the arrow head is (16, 6), the point where the arc starts.
        p.drawPolyline(QPolygonF({QPointF(16, 2), QPointF(16, 6), QPointF(20, 6)}));
        p.drawPolyline(QPolygonF({QPointF(16, 11), QPointF(16, 16), QPointF(20, 19)}));
    });
}

QImage dot(const QColor &colour)
{
    QImage image = canvas(12, 12);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The margin of one pixel keeps the antialiased rim inside the image.
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return image;
}

QImage divider()
{
    QImage image(250, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient line(0, 0, 250, 0);
    line.setColorAt(0, QColor(40, 42, 44, 0));
    line.setColorAt(0.5, QColor(40, 42, 44));
    line.setColorAt(1, QColor(40, 42, 44, 0));
    // The opaque base must come first: it covers the undefined pixels of the new image and shows
    // through the line's transparent ends. The colour thus goes from (68, 73, 77) at the ends to
    // (40, 42, 44) in the middle.
    painter.fillRect(image.rect(), QColor(68, 73, 77));
    painter.fillRect(image.rect(), line);
    return image;
}

QImage headerLeft()
{
    QImage image(265, 31, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient fill(0, 0, 0, 31);
    fill.setColorAt(0, QColor(84, 90, 96));
    fill.setColorAt(1, QColor(56, 60, 64));
    painter.fillRect(image.rect(), fill);
    painter.setPen(QColor(30, 30, 30));
    // Row 30 is the last of the 31, so the dark line closes the header at its bottom edge.
    painter.drawLine(0, 30, 264, 30);
    return image;
}

// A round-cornered button face, 22 pixels square.
QImage buttonFace(const QColor &top, const QColor &bottom)
{
    QImage image = canvas(22, 22);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 22);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setPen(QColor(30, 30, 30));
    painter.setBrush(fill);
    // The half-pixel offset centres the one-pixel outline on pixel centres, so its straight sides
    // stay sharp and fill the outermost rows and columns.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 21, 21), 3, 3);
    return image;
}

} // namespace

bool save(const QDir &dir, const QString &name, const QImage &image)
{
    const QString path = dir.filePath(name);
    // The result is not tested here; if the folder cannot be made, saving fails and is reported
    // below.
    QDir().mkpath(QFileInfo(path).path());
    const bool ok = image.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "failed", qPrintable(path));
    return ok;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = save(dir, QStringLiteral("folder.png"), folder(32));
    // The call stands to the left of && so that it runs even after an earlier failure. Every
    // picture is tried, and one failure is enough for exit code 1.
    ok = save(dir, QStringLiteral("plus.png"), plus()) && ok;
    ok = save(dir, QStringLiteral("trash.png"), trash()) && ok;
    ok = save(dir, QStringLiteral("import.png"), tray(true)) && ok;
    ok = save(dir, QStringLiteral("export.png"), tray(false)) && ok;
    ok = save(dir, QStringLiteral("Camera.png"), camera()) && ok;
    ok = save(dir, QStringLiteral("tiles.png"), tiles()) && ok;
    ok = save(dir, QStringLiteral("options.png"), options()) && ok;
    ok = save(dir, QStringLiteral("star-plain.png"), star(false)) && ok;
    ok = save(dir, QStringLiteral("star-favorite.png"), star(true)) && ok;
    ok = save(dir, QStringLiteral("view-favorited.png"), viewFavorites()) && ok;
    // The same drawing as Camera.png, stored under a second name.
    ok = save(dir, QStringLiteral("view-snapshots.png"), camera()) && ok;
    ok = save(dir, QStringLiteral("view-previous.png"), viewPrevious()) && ok;
    ok = save(dir, QStringLiteral("available.png"), dot(QColor(72, 200, 96))) && ok;
    ok = save(dir, QStringLiteral("unavailable.png"), dot(QColor(210, 64, 56))) && ok;
    ok = save(dir, QStringLiteral("horizontal-divider2.png"), divider()) && ok;
    ok = save(dir, QStringLiteral("header-left.png"), headerLeft()) && ok;
    ok = save(dir, QStringLiteral("blank-hover.png"), buttonFace(QColor(96, 102, 108), QColor(74, 79, 84))) && ok;
    ok = save(dir, QStringLiteral("blank-active.png"), buttonFace(QColor(44, 46, 48), QColor(60, 64, 68))) && ok;
    return ok ? 0 : 1;
}
