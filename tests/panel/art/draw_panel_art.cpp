// Draws the pictures of the parameter panel and its tool panels: slider
// backgrounds, tool icons, header and button images. Run by hand when the
// artwork changes:
//   facetra-panel-art <resources/panel folder>
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

// Paints the pictures in code with QPainter and writes them as PNG files into one folder. The
// glyph painters work in a 32 x 32 design space and know nothing of the output size; drawIcon
// prepares a scaled painter and hands it to them, while the strips, button faces and headers draw
// straight in pixels. main passes each finished image to save and folds the results into the exit
// code. The two colours here are shared by the glyphs, one as the light fill, the other as the
// dark edge.
const QColor kIcon(221, 221, 221);
const QColor kOutline(30, 30, 30);

// The image format follows from the suffix of the name, so a name needs its .png. A failure is
// printed and returned but stops nothing, which lets one run report each file that could not be
// written.
bool save(const QDir &dir, const QString &name, const QImage &image)
{
    const bool ok = image.save(dir.filePath(name));
    std::printf("%s %s\n", ok ? "wrote" : "failed", qPrintable(dir.filePath(name)));
    return ok;
}

QImage canvas(int width, int height)
{
    // A new QImage holds undefined pixels, so without the fill the areas a glyph leaves open would
    // show garbage instead of being transparent.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Draws on a transparent image of the given size in a 32 x 32 design space,
// centred and not stretched.
QImage drawIcon(int width, int height, const std::function<void(QPainter &)> &draw)
{
    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale and the rest becomes an even margin: 40 x 32 gives scale 1
    // and a shift of (40 - 32) / 2 = 4 pixels, 12 x 12 gives scale 0.375 and no shift.
    const qreal scale = qMin(width, height) / 32.0;
    p.translate((width - 32 * scale) / 2, (height - 32 * scale) / 2);
    p.scale(scale, scale);
    draw(p);
    return image;
}

QImage hueStrip()
{
    QImage image(200, 28, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 200, 0);
    // Thirteen stops, 30 degrees apart. The remainder turns the last hue, 12 * 30 = 360, into 0,
    // so the strip ends in the red it starts with.
    for (int i = 0; i <= 12; ++i)
        g.setColorAt(i / 12.0, QColor::fromHsv((i * 30) % 360, 255, 255));
    p.fillRect(image.rect(), g);
    return image;
}

QImage temperatureStrip()
{
    QImage image(200, 28, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 200, 0);
    // The near-white stop lies in the middle, at pixel 100, with cyan at 60 and yellow at 140, so
    // cold and warm sides take equal room.
    g.setColorAt(0.0, QColor(20, 30, 140));
    g.setColorAt(0.3, QColor(40, 200, 230));
    g.setColorAt(0.5, QColor(235, 240, 235));
    g.setColorAt(0.7, QColor(250, 220, 40));
    g.setColorAt(1.0, QColor(140, 20, 20));
    p.fillRect(image.rect(), g);
    return image;
}

// A round brush seen from the side: wooden handle, ferrule and a tip in the
// colour of what it paints.
void paintBrush(QPainter &p, const QColor &tip)
{
    // The saved state is restored at the end, so the caller gets its painter back without the turn
    // and the scale.
    p.save();
    // With the origin in the centre the brush turns about its middle. Points are scaled first,
    // then turned, then shifted: the tip at (0, 15) becomes 19.5 long, which would leave the icon
    // if upright (16 + 19.5 = 35.5), but on the diagonal lands near (29.8, 29.8), at the lower
    // right.
    p.translate(16, 16);
    p.rotate(-45);
    p.scale(1.3, 1.3);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(170, 120, 70));
    p.drawRoundedRect(QRectF(-2.5, -15, 5, 12), 2, 2);
    p.setBrush(QColor(190, 190, 195));
    p.drawRect(QRectF(-3.5, -4, 7, 4));
    QPainterPath bristles;
    bristles.moveTo(-4, 0);
    bristles.cubicTo(-6, 6, -2, 11, 0, 15);
    bristles.cubicTo(2, 11, 6, 6, 4, 0);
    bristles.closeSubpath();
    p.setBrush(tip);
    p.drawPath(bristles);
    p.restore();
}

void paintBucket(QPainter &p, const QColor &paint)
{
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(200, 200, 205));
    QPainterPath can;
    can.moveTo(6, 12);
    can.lineTo(20, 12);
    can.lineTo(18, 28);
    can.lineTo(8, 28);
    can.closeSubpath();
    p.drawPath(can);
    // The ellipse spans x 6 to 20 around y 12, exactly the can's top edge, and is drawn after the
    // can to cover that straight line with the paint's surface.
    p.setBrush(paint);
    p.drawEllipse(QRectF(6, 9, 14, 6));
    // The path is left open: filling joins its end (20, 10) to its start (20, 12) by itself, while
    // no outline is drawn across the place where the paint leaves the can.
    QPainterPath pour;
    pour.moveTo(20, 12);
    pour.cubicTo(26, 12, 27, 18, 26, 24);
    pour.cubicTo(25, 28, 29, 28, 28, 24);
    pour.cubicTo(28, 18, 28, 10, 20, 10);
    p.drawPath(pour);
    p.setBrush(Qt::NoBrush);
    // Arc angles are sixteenths of a degree, counted counter-clockwise from three o'clock, so this
    // is the upper half of the ellipse, the bucket's handle.
    p.drawArc(QRectF(7, 3, 12, 14), 0, 180 * 16);
}

// The two halves meet at x = 1 (-12 + 13) in turned coordinates. The transform stays on the
// painter, so anything drawn after this would be turned as well.
void paintEraser(QPainter &p)
{
    p.translate(16, 17);
    p.rotate(-35);
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(QColor(235, 120, 140));
    p.drawRoundedRect(QRectF(-12, -6, 13, 12), 2, 2);
    p.setBrush(kIcon);
    p.drawRoundedRect(QRectF(1, -6, 11, 12), 2, 2);
}

// The outline points left. For the right arrow the shift and the negative scale together map x to
// 32 - x, which moves the tip from 5 to 27; the scale alone would throw the arrow out of the icon.
void paintArrow(QPainter &p, bool left)
{
    if (!left) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QPainterPath arrow;
    arrow.moveTo(5, 16);
    arrow.lineTo(16, 6);
    arrow.lineTo(16, 12);
    arrow.lineTo(27, 12);
    arrow.lineTo(27, 20);
    arrow.lineTo(16, 20);
    arrow.lineTo(16, 26);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kIcon);
    p.drawPath(arrow);
}

void paintReset(QPainter &p)
{
    p.setPen(QPen(kIcon, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arc starts at 100 degrees and runs 290 counter-clockwise to 390, that is 30, leaving a
    // gap of 70 degrees at the upper right. The head is laid over the start of the arc and points
    // into that gap.
    p.drawArc(QRectF(6, 6, 20, 20), 100 * 16, 290 * 16);
    QPainterPath head;
    head.moveTo(10, 2);
    head.lineTo(19, 6.5);
    head.lineTo(11, 12);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kIcon);
    p.drawPath(head);
}

// A chevron pointing down or right, for headers and the combo box.
void paintChevron(QPainter &p, bool down)
{
    // Turning by -90 degrees about the centre (16, 16) carries the tip from (16, 23) to (23, 16).
    // Both shifts are needed, because rotate works about the origin.
    if (!down) {
        p.translate(16, 16);
        p.rotate(-90);
        p.translate(-16, -16);
    }
    QPainterPath chevron;
    chevron.moveTo(7, 11);
    chevron.lineTo(25, 11);
    chevron.lineTo(16, 23);
    chevron.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kIcon);
    p.drawPath(chevron);
}

// Drawn upright with the bulb on top; the turn by 45 degrees brings the tube's point to the lower
// left.
void paintPicker(QPainter &p)
{
    p.translate(16, 16);
    p.rotate(45);
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kIcon);
    p.drawRoundedRect(QRectF(-4, -15, 8, 9), 3, 3);
    p.drawRect(QRectF(-6, -7, 12, 3));
    p.setBrush(QColor(120, 190, 240));
    QPainterPath tube;
    tube.moveTo(-2.5, -4);
    tube.lineTo(2.5, -4);
    tube.lineTo(2, 10);
    tube.lineTo(0, 14);
    tube.lineTo(-2, 10);
    tube.closeSubpath();
    p.drawPath(tube);
}

void paintBranch(QPainter &p)
{
    p.setPen(QPen(kIcon, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 5), QPointF(9, 27));
    p.drawLine(QPointF(9, 16), QPointF(23, 16));
    p.setBrush(QColor(232, 140, 48));
    p.setPen(QPen(kOutline, 1));
    // The dots come after the lines so that they cover the line ends, such as the one at x = 23
    // under the dot centred on 24.
    for (const QPointF &centre : {QPointF(9, 6), QPointF(9, 27), QPointF(24, 16)})
        p.drawEllipse(centre, 3.5, 3.5);
}

// The icon of the brush tool's brush button: a white brush, no colour.
void paintWhiteBrush(QPainter &p)
{
    paintBrush(p, kIcon);
}

// Face of a tab-like tool button, stretched over the whole button.
QImage buttonFace(const QColor &top, const QColor &bottom, const QColor &edge)
{
    QImage image = canvas(85, 22);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 22);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(edge, 1));
    p.setBrush(g);
    // A pen one pixel wide reaches half a pixel to each side of the path, so the inset of 0.5
    // keeps the edge sharp and wholly inside the 85 x 22 image.
    p.drawRoundedRect(QRectF(0.5, 0.5, 84, 21), 3, 3);
    return image;
}

QImage header(int width, int height, const QColor &top, const QColor &bottom, const QColor &line)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    // The line replaces the lowest row of the gradient, so it has to be painted after it.
    p.fillRect(QRect(0, height - 1, width, 1), line);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <resources/panel folder>\n", argv[0]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself along with missing parents, and also succeeds when it already
    // exists.
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;

    bool ok = true;
    // save stands to the left of && on purpose: the other way round, the first failure would keep
    // the later pictures from being written.
    ok = save(dir, QStringLiteral("hsv.png"), hueStrip()) && ok;
    ok = save(dir, QStringLiteral("temperature.png"), temperatureStrip()) && ok;

    const struct {
        const char *file;
        QColor tip;
    } brushes[] = {
        {"brush_green.png", QColor(60, 200, 70)},  {"brush_red.png", QColor(225, 50, 45)},
        {"brush_blue.png", QColor(50, 110, 235)},  {"brush_white.png", QColor(245, 245, 245)},
        {"brush_black.png", QColor(15, 15, 15)},
    };
    for (const auto &brush : brushes) {
        const QColor tip = brush.tip;
        ok = save(dir, QLatin1String(brush.file), drawIcon(40, 32, [tip](QPainter &p) { paintBrush(p, tip); })) && ok;
    }
    ok = save(dir, QStringLiteral("drink_green.png"),
              drawIcon(40, 32, [](QPainter &p) { paintBucket(p, QColor(60, 200, 70)); })) && ok;
    ok = save(dir, QStringLiteral("eraser.png"), drawIcon(32, 32, paintEraser)) && ok;
    ok = save(dir, QStringLiteral("brush.png"), drawIcon(32, 32, paintWhiteBrush)) && ok;
    ok = save(dir, QStringLiteral("go_left.png"), drawIcon(32, 32, [](QPainter &p) { paintArrow(p, true); })) && ok;
    ok = save(dir, QStringLiteral("go_right.png"), drawIcon(32, 32, [](QPainter &p) { paintArrow(p, false); })) && ok;
    ok = save(dir, QStringLiteral("reset_button.png"), drawIcon(32, 32, paintReset)) && ok;
    ok = save(dir, QStringLiteral("expanded.png"), drawIcon(12, 12, [](QPainter &p) { paintChevron(p, true); })) && ok;
    ok = save(dir, QStringLiteral("down_arrow.png"), drawIcon(20, 20, [](QPainter &p) { paintChevron(p, true); })) && ok;
    ok = save(dir, QStringLiteral("right_arrow.png"), drawIcon(20, 20, [](QPainter &p) { paintChevron(p, false); })) && ok;
    ok = save(dir, QStringLiteral("fgcolor_picker.png"), drawIcon(32, 32, paintPicker)) && ok;
    ok = save(dir, QStringLiteral("branch_element.png"), drawIcon(32, 32, paintBranch)) && ok;
    ok = save(dir, QStringLiteral("blank-neutral.png"), canvas(22, 22)) && ok;

    ok = save(dir, QStringLiteral("button-neutral.png"),
              buttonFace(QColor(88, 94, 99), QColor(70, 75, 79), QColor(40, 40, 40))) && ok;
    ok = save(dir, QStringLiteral("button-hover.png"),
              buttonFace(QColor(104, 111, 117), QColor(84, 90, 95), QColor(40, 40, 40))) && ok;
    // The darker colour is on top here, the reverse of the other three faces, which makes the
    // button look pressed in.
    ok = save(dir, QStringLiteral("button-active.png"),
              buttonFace(QColor(50, 54, 57), QColor(64, 69, 73), QColor(25, 25, 25))) && ok;
    ok = save(dir, QStringLiteral("button-checked.png"),
              buttonFace(QColor(222, 132, 44), QColor(196, 108, 30), QColor(96, 52, 14))) && ok;
    ok = save(dir, QStringLiteral("header-category.png"),
              header(245, 30, QColor(84, 90, 96), QColor(58, 62, 66), QColor(30, 30, 30))) && ok;
    ok = save(dir, QStringLiteral("header-group.png"),
              header(205, 20, QColor(74, 79, 84), QColor(62, 66, 70), QColor(40, 40, 40))) && ok;
    return ok ? 0 : 1;
}
