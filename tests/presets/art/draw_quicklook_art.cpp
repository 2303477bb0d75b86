// Draws the quick look's pictures into the given folder (resources/quicklook).
//   facetra-quicklook-art <folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

const QColor kInk(205, 205, 205);
const QColor kGold(236, 190, 64);

// A 48-pixel canvas whose painter draws on a 24-unit grid.
QImage icon(const std::function<void(QPainter &)> &draw, int side = 48)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 24.0, side / 24.0);
    // The painter reaches the drawing with this pen and no brush; a drawing that wants a filled
    // shape or another outline sets its own.
    painter.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    return image;
}

QPainterPath star()
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 4.4 : 10.5;
        // Ten corners, 36 degrees apart, alternate between the two radii, starting with the top
        // point at (12, 2.1).
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(12 + radius * std::cos(angle), 12.6 + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void arrowHead(QPainter &p, QPointF tip, double angle)
{
    // The angle is the direction the arrow points in, in radians with y downwards. The barbs turn
    // 2.5 radians, about 143 degrees, away from it and so trail behind the tip. For a tip at (5,
    // 12) and an angle of pi they end near (9, 9) and (9, 15).
    const QPointF a = tip + QPointF(std::cos(angle + 2.5) * 5, std::sin(angle + 2.5) * 5);
    const QPointF b = tip + QPointF(std::cos(angle - 2.5) * 5, std::sin(angle - 2.5) * 5);
    p.drawPolyline(QPolygonF({a, tip, b}));
}

// The tile placeholder: a dim frame with a small landscape in it.
QImage placeholder()
{
    // Unlike the icons, this picture is laid out directly in pixels.
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(58, 62, 66));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 96, 102), 4));
    // The 4-pixel pen is centred on the rectangle, so the frame covers 6 to 10 pixels from the
    // edge.
    p.drawRect(QRectF(8, 8, 240, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(84, 90, 96));
    p.drawEllipse(QPointF(170, 90), 22, 22);
    QPainterPath hills;
    hills.moveTo(30, 200);
    hills.lineTo(100, 110);
    hills.lineTo(150, 170);
    hills.lineTo(180, 140);
    hills.lineTo(226, 200);
    hills.closeSubpath();
    p.drawPath(hills);
    return image;
}

QImage headerStrip()
{
    QImage image(8, 31, QImage::Format_RGB32);
    for (int y = 0; y < 31; ++y) {
        // Multiplying before the integer division matters, as 18 / 30 alone would be 0. The level
        // falls from 78 in row 0 through 69 in row 15 to 60 in row 30.
        const int level = 78 - y * 18 / 30;
        // All columns are equal, so copies of the strip join sideways without a seam.
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(level, level + 4, level + 8));
    }
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: facetra-quicklook-art <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const auto save = [&](const QImage &image, const char *name) {
        // The folder is not created here, so it has to exist. The first picture that cannot be
        // written ends the program, and those after it are not drawn.
        if (!image.save(out.filePath(QString::fromLatin1(name)))) {
            std::fprintf(stderr, "cannot write %s\n", name);
            std::exit(1);
        }
    };
    save(placeholder(), "defaultPreview.png");
    save(headerStrip(), "header-top-repeat-x.png");
    save(icon([](QPainter &p) {
             p.setBrush(kGold);
             // Replaces the light default pen with a darker gold outline.
             p.setPen(QPen(kGold.darker(130), 1));
             p.drawPath(star());
         }),
         "star-favourite.png");
    save(icon([](QPainter &p) { p.drawPath(star()); }), "star-plain.png");
    save(icon([](QPainter &p) {
             // A 300-degree sweep counterclockwise from the top, in sixteenths of a degree; the
             // arrow head sits at its start.
             p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 300 * 16);
             arrowHead(p, QPointF(12, 4), M_PI);
             p.drawPolyline(QPolygonF({QPointF(12, 8), QPointF(12, 12), QPointF(15, 14)}));
         }),
         "view-previous.png");
    save(icon([](QPainter &p) {
             QPainterPath path;
             path.moveTo(6, 10);
             path.lineTo(15, 10);
             path.quadTo(20, 10, 20, 15);
             path.quadTo(20, 20, 15, 20);
             path.lineTo(9, 20);
             p.drawPath(path);
             arrowHead(p, QPointF(5, 10), M_PI);
         }),
         "undo.png");
    save(icon([](QPainter &p) {
             p.drawRoundedRect(QRectF(3, 7, 18, 13), 2, 2);
             p.drawRect(QRectF(8, 4, 8, 3));
             p.drawEllipse(QPointF(12, 13.5), 4, 4);
         }),
         "view-snapshots.png");
    save(icon([](QPainter &p) {
             // Only the brush changes, so this star keeps the light outline, unlike
             // star-favourite.png.
             p.setBrush(kGold);
             p.drawPath(star());
         }),
         "view-favorited.png");
    save(icon([](QPainter &p) {
             p.drawRoundedRect(QRectF(4, 4, 16, 16), 3, 3);
             // Set after the frame is drawn, so that the frame stays hollow and only the dots are
             // filled.
             p.setBrush(kInk);
             for (const QPointF &dot : {QPointF(8, 8), QPointF(16, 8), QPointF(12, 12), QPointF(8, 16),
                                        QPointF(16, 16)})
                 p.drawEllipse(dot, 1.2, 1.2);
         }),
         "dice.png");
    save(icon([](QPainter &p) {
             p.drawLine(QPointF(5, 19), QPointF(14, 10));
             p.setBrush(kInk);
             p.drawEllipse(QPointF(17, 7), 3.5, 3.5);
         }),
         "colorpicker.png");
    save(icon([](QPainter &p) {
             p.drawRect(QRectF(3, 3, 12, 12));
             // A translucent fill lets the first square's corner show through where the two
             // overlap, from 9 to 15.
             p.setBrush(QColor(205, 205, 205, 90));
             p.drawRect(QRectF(9, 9, 12, 12));
         }),
         "similar.png");
    save(icon([](QPainter &p) {
             p.drawLine(QPointF(5, 12), QPointF(19, 12));
             arrowHead(p, QPointF(5, 12), M_PI);
         }),
         "back-arrow.png");
    save(icon([](QPainter &p) {
             QPolygonF octagon;
             // Starting at 22.5 degrees rather than 0 gives the octagon flat sides at the top,
             // bottom, left and right. The first corner is about (20.3, 15.4).
             for (int i = 0; i < 8; ++i)
                 octagon << QPointF(12 + 9 * std::cos(M_PI / 8 + i * M_PI / 4),
                                    12 + 9 * std::sin(M_PI / 8 + i * M_PI / 4));
             p.setBrush(QColor(190, 60, 50));
             p.drawPolygon(octagon);
         }),
         "stop2.png");
    save(icon([](QPainter &p) {
             for (double y : {6.0, 12.0, 18.0})
                 p.drawLine(QPointF(4, y), QPointF(20, y));
         }),
         "options.png");
    return 0;
}
