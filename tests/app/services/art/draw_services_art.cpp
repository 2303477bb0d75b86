// Draws the pictures of the shell's dialogs: the seven tips slides, the tips
// arrows and the busy animation. Run by hand when the artwork changes:
//   facetra-services-art <resources/images folder>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <vector>

namespace {

// The slide coordinates below are literal pixels laid out for this size. Only the image, the
// background and the card heights of slide 7 are computed from it, so a change here leaves the
// other pictures and texts where they are.
const QSize kSlideSize(800, 551);
const QColor kText(221, 221, 221);
const QColor kDim(160, 166, 172);
const QColor kAccent(77, 153, 38);
const QColor kPanel(68, 73, 77);

// Sizes are in pixels, not points, so text keeps its proportion to the fixed pixel rectangles
// whatever the resolution of the paint device.
QFont font(int pixels, int weight = QFont::DemiBold)
{
    QFont f(QStringLiteral("Open Sans"));
    f.setPixelSize(pixels);
    f.setWeight(weight);
    return f;
}

void drawBackground(QPainter &p)
{
    QLinearGradient g(0, 0, 0, kSlideSize.height());
    g.setColorAt(0, QColor(52, 57, 62));
    g.setColorAt(1, QColor(28, 31, 34));
    p.fillRect(QRect(QPoint(0, 0), kSlideSize), g);
}

// Fills the strip above the pictures: the title ends at y 86 and the wrapped text has until y 152,
// while the pictures on the slides that use it start at 190 or lower. The width of 704 leaves 48
// pixels free on both sides.
void drawHeading(QPainter &p, const QString &title, const QString &text)
{
    p.setPen(kText);
    p.setFont(font(34));
    p.drawText(QRect(48, 36, 704, 50), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setPen(kDim);
    p.setFont(font(17, QFont::Normal));
    p.drawText(QRect(48, 92, 704, 60), Qt::AlignLeft | Qt::TextWordWrap, text);
}

// A small landscape; the stylised form uses flat colours and ink outlines.
void drawLandscape(QPainter &p, const QRect &r, bool stylised)
{
    // The clip holds the outlines and the curves inside r. Saving first lets the restore below
    // drop it again before the frame is drawn.
    p.save();
    p.setClipRect(r);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    // Two equal stops turn the gradient into a flat colour, so both forms can share one fill.
    sky.setColorAt(0, stylised ? QColor(90, 150, 200) : QColor(120, 170, 220));
    sky.setColorAt(1, stylised ? QColor(90, 150, 200) : QColor(235, 200, 160));
    p.fillRect(r, sky);
    const QPen ink(QColor(25, 25, 25), stylised ? 3 : 0);
    // The plain form needs NoPen, since Qt still draws a pen of width 0 as a one pixel line.
    p.setPen(stylised ? ink : Qt::NoPen);
    p.setBrush(stylised ? QColor(250, 200, 60) : QColor(255, 230, 150));
    // Positions are fractions of r, so the same scene fits a 160x120 tile and a 680x300 preview.
    // Both radii come from the width, which keeps the sun round. The parts are painted back to
    // front: sky, sun, far hills, near hills.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.3), r.width() * 0.08, r.width() * 0.08);
    QPainterPath far;
    far.moveTo(r.left(), r.bottom());
    far.lineTo(r.left(), r.top() + r.height() * 0.62);
    far.lineTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.35);
    far.lineTo(r.left() + r.width() * 0.55, r.top() + r.height() * 0.6);
    far.lineTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.45);
    far.lineTo(r.right(), r.top() + r.height() * 0.58);
    far.lineTo(r.right(), r.bottom());
    p.setBrush(stylised ? QColor(70, 100, 140) : QColor(95, 120, 150));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(r.left(), r.bottom());
    near.lineTo(r.left(), r.top() + r.height() * 0.78);
    near.cubicTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.66, r.left() + r.width() * 0.6,
                 r.top() + r.height() * 0.9, r.right(), r.top() + r.height() * 0.72);
    near.lineTo(r.right(), r.bottom());
    p.setBrush(stylised ? QColor(80, 150, 60) : QColor(90, 140, 70));
    p.drawPath(near);
    p.restore();
    // The frame is centred on the edge of r, so inside the clip it would lose its outer half. This
    // pen and the empty brush stay set on the painter, and callers must choose their own before
    // drawing on.
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// The two points must differ, because the direction is divided by their distance. The head reaches
// 10 pixels beyond the end point and covers the round end of the shaft. On slide 1, with the end
// at (428, 310), the tip is at x 438 and the base runs from y 298 to 322 at x 414.
void drawArrow(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(kAccent, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    const QPointF dir = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    const QPointF side(-dir.y(), dir.x());
    p.setBrush(kAccent);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({to + dir * 10, to - dir * 14 + side * 12, to - dir * 14 - side * 12}));
}

void drawPanel(QPainter &p, const QRect &r)
{
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(kPanel);
    p.drawRoundedRect(r, 6, 6);
}

// Here y is the top of the track and the label sits above it, so a slider needs 24 free pixels
// over y. The value is a fraction from 0 to 1 and is not clamped. With x 515, width 200 and value
// 0.35 the filled part is 70 pixels long and the knob is centred at x 585.
void drawSlider(QPainter &p, int x, int y, int width, double value, const QString &label)
{
    p.setPen(kText);
    p.setFont(font(14, QFont::Normal));
    p.drawText(QRect(x, y - 24, width, 20), Qt::AlignLeft, label);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    p.drawRoundedRect(QRectF(x, y, width, 6), 3, 3);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(x, y, width * value, 6), 3, 3);
    p.setBrush(kText);
    p.drawEllipse(QPointF(x + width * value, y + 3), 8, 8);
}

// Takes 1 to 7; another number gives the bare background. Later drawing covers earlier drawing, so
// the order of calls inside each case matters.
QImage slide(int n)
{
    QImage image(kSlideSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A new QImage has uninitialised pixels, so this fill of the whole area has to come before
    // everything else.
    drawBackground(p);
    switch (n) {
    case 1:
        drawHeading(p, QStringLiteral("Welcome to Orvane Facetra 4"),
                    QStringLiteral("Turn a photograph into a painting, a cartoon, an ink drawing or a sketch "
                                   "and hand the result straight back to your image editor."));
        drawLandscape(p, QRect(60, 200, 290, 220), false);
        drawArrow(p, QPointF(372, 310), QPointF(428, 310));
        drawLandscape(p, QRect(450, 200, 290, 220), true);
        break;
    case 2: {
        drawHeading(p, QStringLiteral("Switch the stages on"),
                    QStringLiteral("The panel beside the preview holds the stages of the effect. Tick a stage "
                                   "to use it, click its name to open its settings."));
        drawLandscape(p, QRect(60, 190, 420, 300), true);
        drawPanel(p, QRect(510, 190, 230, 300));
        const QStringList names = {QStringLiteral("Facetra"), QStringLiteral("Adjust"), QStringLiteral("Edges"),
                                   QStringLiteral("Curve Tool"), QStringLiteral("Vignette"),
                                   QStringLiteral("Quad Tone")};
        // Read with the same index as the names, so both lists must keep the same length and
        // order; a name without an entry here would read past the array.
        const bool on[] = {true, true, true, false, true, false};
        for (int i = 0; i < names.size(); ++i) {
            // Rows are 46 pixels apart and 36 high. The sixth starts at y 434 and ends at 470,
            // inside the panel that ends at 490, so a seventh would not fit.
            const QRect row(522, 204 + i * 46, 206, 36);
            p.setPen(Qt::NoPen);
            p.setBrush(i == 4 ? kAccent : QColor(79, 84, 89));
            p.drawRoundedRect(row, 4, 4);
            const QRect box(row.left() + 10, row.top() + 10, 16, 16);
            p.setPen(QPen(kText, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            if (on[i])
                p.drawPolyline(QPolygonF({QPointF(box.left() + 3, box.center().y()),
                                          QPointF(box.left() + 7, box.bottom() - 3),
                                          QPointF(box.right() - 2, box.top() + 3)}));
            p.setPen(kText);
            p.setFont(font(15));
            // The box takes up the row to 26 pixels from its left edge; starting the text at 36
            // leaves a gap of 10.
            p.drawText(row.adjusted(36, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, names.at(i));
        }
        break;
    }
    case 3:
        drawHeading(p, QStringLiteral("Adjust the look"),
                    QStringLiteral("Drag the sliders to shape the effect. The preview follows as soon as you "
                                   "let go."));
        drawLandscape(p, QRect(60, 190, 400, 300), true);
        drawPanel(p, QRect(490, 190, 250, 300));
        drawSlider(p, 515, 245, 200, 0.35, QStringLiteral("Facetra Size"));
        drawSlider(p, 515, 315, 200, 0.7, QStringLiteral("Edge Strength"));
        drawSlider(p, 515, 385, 200, 0.5, QStringLiteral("Saturation"));
        drawSlider(p, 515, 455, 200, 0.2, QStringLiteral("Details Strength"));
        break;
    case 4:
        drawHeading(p, QStringLiteral("Start from a preset"),
                    QStringLiteral("Presets are ready-made looks grouped in collections. Hover one to preview "
                                   "it, mark favourites with a star."));
        for (int i = 0; i < 8; ++i) {
            // Four tiles to a row: the remainder gives the column and the quotient the row. Tile 5
            // is in column 1 of row 1, at (235, 355). Odd tiles use the stylised form.
            const QRect tile(60 + (i % 4) * 175, 190 + (i / 4) * 165, 160, 120);
            drawLandscape(p, tile, i % 2 == 1);
            p.setPen(kText);
            p.setFont(font(13, QFont::Normal));
            p.drawText(QRect(tile.left(), tile.bottom() + 6, tile.width(), 20), Qt::AlignLeft,
                       QStringLiteral("Preset %1").arg(i + 1));
            if (i == 2) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(250, 200, 60));
                QPolygonF star;
                // Ten points, 36 degrees apart, switch between radius 12 and 5 to make five
                // spikes. Starting at minus 90 degrees points the first spike up, as y grows
                // downwards.
                for (int k = 0; k < 10; ++k) {
                    const double a = -M_PI / 2 + k * M_PI / 5;
                    const double radius = k % 2 ? 5 : 12;
                    star << QPointF(tile.right() - 18 + radius * std::cos(a), tile.top() + 18 + radius * std::sin(a));
                }
                p.drawPolygon(star);
            }
        }
        break;
    case 5: {
        drawHeading(p, QStringLiteral("Paint where it applies"),
                    QStringLiteral("Open Selective Tools, choose Dodge, Burn, Color, Detail, Smooth or Brush Out "
                                   "and brush over the preview. Each tool keeps its own mask."));
        const QRect r(60, 190, 500, 300);
        drawLandscape(p, r, true);
        // A dodged stroke over the hills and a burnt one in the sky.
        p.setPen(QPen(QColor(255, 255, 255, 110), 34, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(110, 450), QPointF(200, 425), QPointF(300, 445), QPointF(380, 430)}));
        p.setPen(QPen(QColor(0, 0, 0, 90), 30, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(120, 230), QPointF(220, 250), QPointF(320, 228)}));
        p.setPen(QPen(kText, 2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        // The ring marks the brush: it is centred on the last point of the light stroke, and its
        // radius of 17 is half that stroke's width of 34.
        p.drawEllipse(QPointF(380, 430), 17, 17);
        drawPanel(p, QRect(580, 190, 160, 300));
        const QStringList tools = {QStringLiteral("Dodge"), QStringLiteral("Burn"), QStringLiteral("Color"),
                                   QStringLiteral("Detail"), QStringLiteral("Smooth"), QStringLiteral("Brush Out")};
        for (int i = 0; i < tools.size(); ++i) {
            // Two columns and three rows; the last button starts at (662, 284) and ends at x 728,
            // inside the panel that ends at 740.
            const QRect button(590 + (i % 2) * 72, 204 + (i / 2) * 40, 66, 30);
            p.setPen(Qt::NoPen);
            p.setBrush(i == 0 ? kAccent : QColor(79, 84, 89));
            p.drawRoundedRect(button, 4, 4);
            p.setPen(kText);
            p.setFont(font(12));
            p.drawText(button, Qt::AlignCenter, tools.at(i));
        }
        drawSlider(p, 595, 360, 130, 0.4, QStringLiteral("Overall Strength"));
        drawSlider(p, 595, 420, 130, 0.3, QStringLiteral("Brush Size"));
        drawSlider(p, 595, 470, 130, 0.6, QStringLiteral("Opacity"));
        break;
    }
    case 6: {
        drawHeading(p, QStringLiteral("Compare and zoom"),
                    QStringLiteral("Split the preview to see before and after, and open the loupe to check "
                                   "the details."));
        const QRect r(60, 190, 680, 300);
        drawLandscape(p, r, false);
        p.save();
        p.setClipRect(QRect(400, 190, 340, 300));
        drawLandscape(p, r, true);
        p.restore();
        p.setPen(QPen(kText, 3));
        p.drawLine(400, 190, 400, 490);
        p.setPen(QPen(kText, 4));
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QPointF(600, 300), 60, 60);
        // The handle starts on the rim: at 45 degrees a radius of 60 gives an offset of about 42
        // in both directions from the centre (600, 300).
        p.drawLine(QPointF(642, 342), QPointF(690, 390));
        break;
    }
    case 7: {
        p.setPen(kText);
        p.setFont(font(34));
        p.drawText(QRect(48, 0, 704, 100), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Learn more"));
        const QStringList titles = {QStringLiteral("Read the User's Guide"), QStringLiteral("View Tutorials"),
                                    QStringLiteral("Watch Webinars")};
        const QStringList texts = {QStringLiteral("Every effect, tool and setting explained."),
                                   QStringLiteral("Step-by-step walkthroughs from photograph to finished picture."),
                                   QStringLiteral("Recorded sessions on our video channel.")};
        // The top 100 pixels are kept for the title. Integer division gives (551 - 100) / 3 = 150,
        // and with 8 pixels taken off above and below, the cards are 134 high and start at y 108,
        // 258 and 408.
        const int band = (kSlideSize.height() - 100) / 3;
        for (int i = 0; i < 3; ++i) {
            const QRect r(40, 100 + i * band + 8, 720, band - 16);
            drawPanel(p, r);
            const QRect icon(r.left() + 24, r.top() + (r.height() - 80) / 2, 80, 80);
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawRoundedRect(icon, 12, 12);
            p.setBrush(kText);
            if (i == 0) {
                // The two insets leave bars 16 wide and 48 high with a gap of 8 between them,
                // centred in the icon like the pages of an open book.
                p.drawRect(icon.adjusted(20, 16, -44, -16));
                p.drawRect(icon.adjusted(44, 16, -20, -16));
            } else if (i == 1) {
                for (int k = 0; k < 3; ++k)
                    p.drawRect(QRect(icon.left() + 18, icon.top() + 20 + k * 16, 44, 8));
            } else {
                p.drawPolygon(QPolygon({QPoint(icon.left() + 30, icon.top() + 20),
                                        QPoint(icon.left() + 30, icon.bottom() - 20),
                                        QPoint(icon.right() - 22, icon.center().y())}));
            }
            p.setPen(kText);
            p.setFont(font(24));
            p.drawText(QRect(icon.right() + 28, r.top() + 28, 560, 36), Qt::AlignLeft | Qt::AlignVCenter,
                       titles.at(i));
            p.setPen(kDim);
            p.setFont(font(16, QFont::Normal));
            p.drawText(QRect(icon.right() + 28, r.top() + 68, 560, 30), Qt::AlignLeft | Qt::AlignVCenter,
                       texts.at(i));
        }
        break;
    }
    default:
        break;
    }
    return image;
}

QImage arrow(bool forward)
{
    QImage image(34, 29, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(79, 84, 89));
    // The half pixel offset puts the one pixel outline exactly on the outermost pixels instead of
    // blurring it over two.
    p.drawRoundedRect(QRectF(0.5, 0.5, 33, 28), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kText);
    QPolygonF head({QPointF(13, 7), QPointF(13, 22), QPointF(23, 14.5)});
    if (!forward)
        head = QTransform(-1, 0, 0, 1, 34, 0).map(head);
    p.drawPolygon(head);
    return image;
}

// The tick of a checked box: white on the accent colour the style sheet gives.
QImage checkMark()
{
    QImage image(13, 13, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(2.5, 6.5), QPointF(5.5, 9.5), QPointF(10.5, 3.5)}));
    return image;
}

// GIF writing: one 256-entry palette, 9-bit codes with a clear code often
// enough that the code width never grows.
class GifWriter {
public:
    explicit GifWriter(QSize size) : m_size(size)
    {
        put("GIF89a");
        word(size.width());
        word(size.height());
        byte(0xF7); // global palette of 256 entries
        byte(0);
        byte(0);
    }
    void palette(const std::vector<QRgb> &colours)
    {
        // The header promises 256 entries, so a shorter list is padded with black and a longer one
        // is cut off.
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < int(colours.size()) ? colours[size_t(i)] : 0;
            byte(qRed(c));
            byte(qGreen(c));
            byte(qBlue(c));
        }
        // The looping extension; the count of 0 written next means repeat for ever. Zero bytes
        // have to go through byte or word, because put stops at the first one.
        put("\x21\xFF\x0BNETSCAPE2.0\x03\x01");
        word(0);
        byte(0);
    }
    // The indices must be width times height values, row by row from the top; the count is not
    // checked. The delay is in hundredths of a second.
    void frame(const std::vector<uchar> &indices, int delayCs)
    {
        put("\x21\xF9\x04");
        byte(0x09); // restore to background, index 0 transparent
        word(delayCs);
        byte(0);
        byte(0);
        byte(0x2C);
        word(0);
        word(0);
        word(m_size.width());
        word(m_size.height());
        byte(0);
        // The minimum code size of 8 bits makes 256 the clear code, 257 the end code and 9 bits
        // the first code width. Pixel values of 0 to 255 cannot collide with the two special
        // codes.
        byte(8);
        m_bits = 0;
        m_bitCount = 0;
        m_block.clear();
        int sinceClear = 0;
        code(256);
        for (uchar index : indices) {
            // A decoder adds a table entry for each code after the first one following a clear,
            // starting at 258. After 250 codes it has reached 506, still below 512, where it would
            // begin to read 10-bit codes. The pixels are sent as plain codes, so nothing is
            // compressed.
            if (sinceClear == 250) {
                code(256);
                sinceClear = 0;
            }
            code(index);
            ++sinceClear;
        }
        code(257);
        // Up to 7 bits can be left over; they go out as a last byte padded with zeros. Only then
        // can the block be flushed and the zero byte that ends the image data be written.
        if (m_bitCount > 0)
            blockByte(uchar(m_bits));
        flushBlock();
        byte(0);
    }
    QByteArray finish()
    {
        byte(0x3B);
        return m_out;
    }

private:
    void put(const char *bytes) { m_out.append(bytes, int(qstrlen(bytes))); }
    void byte(int value) { m_out.append(char(value)); }
    void word(int value)
    {
        byte(value & 0xFF);
        byte((value >> 8) & 0xFF);
    }
    // Packs codes with the lowest bits first. From an empty buffer, 256 writes 0x00 and leaves a
    // single 1 bit; a following 5 gives 1 + 5 * 2 = 11, so 0x0B is written and 2 bits remain.
    // Fewer than 8 bits are held between calls.
    void code(int value)
    {
        m_bits |= quint32(value) << m_bitCount;
        m_bitCount += 9;
        while (m_bitCount >= 8) {
            blockByte(uchar(m_bits & 0xFF));
            m_bits >>= 8;
            m_bitCount -= 8;
        }
    }
    void blockByte(uchar value)
    {
        m_block.append(char(value));
        // The length of a block is stored in one byte, so 255 is the most it can hold.
        if (m_block.size() == 255)
            flushBlock();
    }
    void flushBlock()
    {
        // A block of length 0 would be read as the end of the image data. The buffer is empty here
        // when the data filled the last block exactly.
        if (m_block.isEmpty())
            return;
        byte(m_block.size());
        m_out.append(m_block);
        m_block.clear();
    }

    QSize m_size;
    QByteArray m_out;
    QByteArray m_block;
    quint32 m_bits = 0;
    int m_bitCount = 0;
};

// Twelve dots round a circle; a bright one runs round and fades behind it.
QByteArray spinner()
{
    const QSize size(42, 42);
    const int dots = 12;
    const QColor back(50, 50, 50);
    std::vector<QRgb> colours(256);
    colours[0] = back.rgb();
    // Index 0 is kept for transparent pixels. Entries 1 to 255 run from the dark backdrop to the
    // text colour and stand in for partial opacity, which GIF does not have.
    for (int k = 1; k < 256; ++k) {
        const double t = (k - 1) / 254.0;
        colours[size_t(k)] = qRgb(int(back.red() + (kText.red() - back.red()) * t),
                                  int(back.green() + (kText.green() - back.green()) * t),
                                  int(back.blue() + (kText.blue() - back.blue()) * t));
    }
    GifWriter gif(size);
    gif.palette(colours);
    for (int f = 0; f < dots; ++f) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int d = 0; d < dots; ++d) {
            const double a = 2 * M_PI * d / dots - M_PI / 2;
            // Counts the frames since the bright dot was at d; adding dots keeps the remainder
            // from going negative. For f 2 and d 11 the age is 3 and the alpha 255 - 51 = 204. The
            // oldest dot, at age 11, still has 68.
            const int age = (f - d + dots) % dots;
            p.setBrush(QColor(255, 255, 255, 255 - age * 17));
            p.drawEllipse(QPointF(21 + 15 * std::cos(a), 21 + 15 * std::sin(a)), 3.2, 3.2);
        }
        p.end();
        std::vector<uchar> indices;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                // Only the alpha of the white dots is used, as a step on the palette ramp: 204
                // becomes index 204 and 255 becomes 255. Soft edges are thus blended towards the
                // dark backdrop.
                indices.push_back(alpha == 0 ? 0 : uchar(1 + qRound(alpha / 255.0 * 254)));
            }
        // Twelve frames of 6 hundredths make one turn last 0.72 seconds.
        gif.frame(indices, 6);
    }
    return gif.finish();
}

// The file format follows from the extension of the path.
bool save(const QImage &image, const QString &path)
{
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before the application object is created, as that is when Qt picks its
    // platform plugin. With offscreen the tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after Qt has removed the options it knows itself from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <images folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    // Saving stands to the left of the && so that it still runs after an earlier failure; one bad
    // file does not keep the others from being written.
    for (int n = 1; n <= 7; ++n)
        ok = save(slide(n), out.filePath(QStringLiteral("firsttimeui_%1.png").arg(n))) && ok;
    ok = save(arrow(true), out.filePath(QStringLiteral("button-next.png"))) && ok;
    ok = save(arrow(false), out.filePath(QStringLiteral("button-back.png"))) && ok;
    ok = save(checkMark(), out.filePath(QStringLiteral("check-mark.png"))) && ok;
    QFile gif(out.filePath(QStringLiteral("Load.gif")));
    // If the file cannot be opened the animation is not even built. A failure here prints no
    // message and shows only in the exit code of 1.
    ok = gif.open(QIODevice::WriteOnly) && gif.write(spinner()) > 0 && ok;
    return ok ? 0 : 1;
}
