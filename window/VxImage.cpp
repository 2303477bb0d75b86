/*
 * Shows an image at a zoom and origin, and turns left-button mouse work into signals that depend
 * on the mouse mode. A device point is the image point times the zoom plus the origin; painting
 * and mouse handling both rest on that relation. Panning, zooming and resizing go through
 * confineOrig(), which also reports the visible rectangle. Strokes, fills and picks are only
 * announced, and the image itself is not written here. A separately supplied preview is painted in
 * place of its part of the image when it matches the screen pixel for pixel.
 */
#include "window/VxImage.h"

#include "window/VxCursorPixmaps.h"
#include "window/VxWindowResources.h"

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPair>
#include <QPixmap>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

const QString kDefaultStyle = QStringLiteral(
    "background-color: rgb(128,128,128);border-color: #333333;border-width: 1px;border-style: solid;\t");

int rnd(double x)
{
    return int(std::lround(x));
}

QPoint pointerOf(const QMouseEvent *event)
{
    return QPoint(rnd(event->localPos().x()), rnd(event->localPos().y()));
}

bool nearlyEqual(double a, double b)
{
    return std::fabs(a - b) <= 0.001;
}

// One axis of getViewImageRect(): first and one-past-last visible image pixel.
QPair<int, int> visibleSpan(int origin, int widgetExtent, int imageExtent, double zoom)
{
    // With origin -100, widget 300, image 1000 and zoom 0.5, a is 0 and g is min(300, 500) = 300,
    // which gives 200 to 800. A positive origin is a margin: origin 50 with a 400-pixel image
    // starts at a = 50 and gives 0 to 400.
    const int a = std::max(0, origin);
    const int g = std::min(widgetExtent - a, rnd(imageExtent * zoom));
    return {rnd((a - origin) / zoom), rnd((a + g - origin) / zoom)};
}

// One axis of confineOrig().
int confined(int origin, int widgetExtent, int imageExtent, double zoom)
{
    const int s = rnd(imageExtent * zoom);
    // An image smaller than the widget is centred: 200 in 300 gives 50. A larger one may not leave
    // a gap: for 500 in 300 the origin stays between -200 and 0.
    if (s < widgetExtent)
        return (widgetExtent - s) / 2;
    if (s + origin < widgetExtent)
        origin = widgetExtent - s;
    return std::min(origin, 0);
}

} // namespace

// The image is held by pointer and read by painting, zooming and hit tests, so it must not be null
// and has to outlive its use here. A selection of width and height -1 stands for none.
VxImage::VxImage(QImage *image, QWidget *parent)
    : QFrame(parent)
    , m_image(image)
    , m_bgName(QStringLiteral("Default"))
    , m_selection(0, 0, -1, -1)
{
    vxInitWindowResources();
    setStyleSheet(kDefaultStyle);
    setBackgroundRole(QPalette::Light);
    setAutoFillBackground(true);
}

void VxImage::setOrigin(const QPoint &origin)
{
    m_orig = origin;
    confineOrig();
    update();
}

// Takes over the view and tool state but not the image or the preview. The cursor is set after the
// fields because it is built from the mode, brush mode, line width and zoom just copied. The
// origin is used as it comes, without confineOrig() or a viewRectChanged signal.
void VxImage::copyFromImage(const VxImage &other, int viewId)
{
    m_mouseMode = other.m_mouseMode;
    m_brushMode = other.m_brushMode;
    m_lineWidth = other.m_lineWidth;
    m_tmValue = other.m_tmValue;
    m_autoCompute = other.m_autoCompute;
    m_smartBrushRatio = other.m_smartBrushRatio;
    m_zoom = other.m_zoom;
    m_orig = other.m_orig;
    m_selection = other.m_selection;
    m_viewId = viewId;
    setMyCursor(m_mouseMode, m_tmValue);
    update();
}

QPoint VxImage::transformFromDeviceToImageCoordinates(const QPoint &p) const
{
    return QPoint(rnd((p.x() - m_orig.x()) / m_zoom), rnd((p.y() - m_orig.y()) / m_zoom));
}

QRect VxImage::transformFromDeviceToImageCoordinates(const QRect &r) const
{
    return QRect(transformFromDeviceToImageCoordinates(r.topLeft()),
                 transformFromDeviceToImageCoordinates(r.bottomRight()));
}

QPoint VxImage::transformFromImageToDeviceCoordinates(const QPoint &p) const
{
    return QPoint(rnd(p.x() * m_zoom) + m_orig.x(), rnd(p.y() * m_zoom) + m_orig.y());
}

QRect VxImage::transformFromImageToDeviceCoordinates(const QRect &r) const
{
    return QRect(transformFromImageToDeviceCoordinates(r.topLeft()),
                 transformFromImageToDeviceCoordinates(r.bottomRight()));
}

QPointF VxImage::transformFromDeviceToImageCoordinates(const QPointF &p) const
{
    return (p - QPointF(m_orig)) / m_zoom;
}

QPointF VxImage::transformFromImageToDeviceCoordinates(const QPointF &p) const
{
    return p * m_zoom + QPointF(m_orig);
}

// Rounds the fit down to 1/n so that n image pixels make one screen pixel. For 4000 x 3000 in 900
// x 700 the smaller ratio is 0.225, 1/r is 4.44 and n becomes 5, zoom 0.2. Adding 0.9999 rather
// than 1 keeps an exact ratio of 0.25 at n = 4. Images that fit are not enlarged.
double VxImage::fitZoom(const QSize &image, const QSize &area)
{
    if (image.isEmpty() || area.isEmpty())
        return 1.0;
    const double r = std::min(double(area.width()) / image.width(), double(area.height()) / image.height());
    if (r > 1.0)
        return 1.0;
    return 1.0 / int(1.0 / r + 0.9999);
}

int VxImage::decimation(double zoom)
{
    return std::max(1, int(1.0 / zoom));
}

double VxImage::getFitZoom() const
{
    return fitZoom(m_image->size(), size());
}

void VxImage::setZoom(double zoom)
{
    if (nearlyEqual(zoom, m_zoom))
        return;
    const double fit = getFitZoom();
    if (zoom <= fit)
        zoom = fit;
    zoom = std::min(zoom, kMaxZoom);

    // The image point at the centre of the view stays where it is on screen.
    const QRect visible = getViewImageRect();
    const QPoint c(rnd((visible.left() + visible.right()) * 0.5), rnd((visible.top() + visible.bottom()) * 0.5));
    const QPoint d(rnd(c.x() * m_zoom), rnd(c.y() * m_zoom));
    // Uses the old m_zoom, so it must come before the assignment below. With origin 0, zoom 1 and
    // c.x 100, zoom 2 gives 0 + 100 - 200 = -100, and image column 100 is again at 100 * 2 - 100 =
    // 100.
    m_orig += d + QPoint(rnd(-d.x() * zoom / m_zoom), rnd(-d.y() * zoom / m_zoom));
    m_zoom = zoom;
    confineOrig();
    update();
    emitViewRect();
    if (cursorFollowsBrush())
        setMyCursor(m_mouseMode, m_tmValue);
}

// Reads the current zoom and widget size, so it belongs after a change to either. viewRectChanged
// goes out on each call, even when the origin did not move.
void VxImage::confineOrig()
{
    m_orig = QPoint(confined(m_orig.x(), width(), m_image->width(), m_zoom),
                    confined(m_orig.y(), height(), m_image->height(), m_zoom));
    emitViewRect();
}

// QRect treats its second corner as included, while visibleSpan() gives one past the last pixel. A
// span of 0 to 400 therefore has right() 400 and width() 401.
QRect VxImage::getViewImageRect() const
{
    const auto xs = visibleSpan(m_orig.x(), width(), m_image->width(), m_zoom);
    const auto ys = visibleSpan(m_orig.y(), height(), m_image->height(), m_zoom);
    return QRect(QPoint(xs.first, ys.first), QPoint(xs.second, ys.second));
}

int VxImage::getViewImageDec() const
{
    return decimation(m_zoom);
}

void VxImage::emitViewRect()
{
    emit viewRectChanged(getViewImageRect(), getViewImageDec(), m_viewId);
}

bool VxImage::insideImage(const QPoint &imagePoint) const
{
    return m_image->rect().contains(imagePoint);
}

// The upper bound is the image width itself, so in a 400-pixel image x may be 400, one more than
// insideImage() accepts.
QPoint VxImage::clampedToImage(const QPoint &imagePoint) const
{
    return QPoint(std::clamp(imagePoint.x(), 0, m_image->width()), std::clamp(imagePoint.y(), 0, m_image->height()));
}

void VxImage::setSelection(const QRect &deviceRect)
{
    // Taken before m_selection changes, so that the repaint covers the old outline as well as the
    // new one.
    const QRect dirty = transformFromImageToDeviceCoordinates(m_selection).normalized().united(deviceRect.normalized())
                            .adjusted(-8, -8, 8, 8);
    QRect selection = transformFromDeviceToImageCoordinates(deviceRect).normalized().intersected(m_image->rect());
    // A side under 4 image pixels counts as no selection. setRoi is emitted all the same, so
    // listeners learn that it is gone.
    if (selection.width() < 4 || selection.height() < 4)
        selection = QRect(0, 0, -1, -1);
    m_selection = selection;
    emit setRoi(m_selection);
    update(dirty);
}

QRect VxImage::gradientDeviceBounds() const
{
    const QRect line = QRect(transformFromImageToDeviceCoordinates(m_gradStart),
                             transformFromImageToDeviceCoordinates(m_gradEnd))
                           .normalized();
    return line.intersected(rect()).adjusted(-4, -4, 4, 4);
}

void VxImage::setEndPoint(const QPoint &devicePoint)
{
    const QRect before = gradientDeviceBounds();
    m_gradEnd = clampedToImage(transformFromDeviceToImageCoordinates(devicePoint));
    update(before.united(gradientDeviceBounds()));
}

void VxImage::handleMousePressEventAsDraw(QMouseEvent *event)
{
    const QPoint p = transformFromDeviceToImageCoordinates(pointerOf(event));
    const QPoint from = event->modifiers() & Qt::ShiftModifier ? m_lastStroke : p;
    emit drawAlphaLine(from, p, m_lineWidth, m_tmValue, m_mouseMode);
    m_lastStroke = p;
}

void VxImage::handleMousePressEventAsPaint(QMouseEvent *event)
{
    const QPoint p = transformFromDeviceToImageCoordinates(pointerOf(event));
    // The third argument marks the phase of the stroke: 0 on press, 1 along the path in
    // smartBrushPath(), 2 on release.
    emit paintCircle(p, m_lineWidth, 0, true);
    m_lastStroke = p;
}

void VxImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pointer = pointerOf(event);
    const QPoint p = transformFromDeviceToImageCoordinates(pointer);
    switch (m_mouseMode) {
    case MM_VIEW:
        m_pressPos = pointer;
        emit mousePressedOnImage(true);
        break;
    case MM_BRUSH:
    case MM_EDGE_BRUSH:
    case MM_BRUSH_SMOOTH_FILL:
        handleMousePressEventAsDraw(event);
        break;
    case MM_FILL:
        if (insideImage(p))
            emit drawAlphaFlood(p, m_tmValue);
        break;
    case MM_SELECT:
        setSelection(QRect(0, 0, -1, -1));
        break;
    case MM_PICK_COLOR:
    case MM_PICK_POSITION:
        if (insideImage(p))
            emit positionSelected(p);
        break;
    case MM_BRUSH_PICK_BOTH:
    case MM_BRUSH_PICK_FG:
    case MM_BRUSH_PICK_BG:
        if (m_brushMode == BM_DRAW)
            handleMousePressEventAsDraw(event);
        else if (m_brushMode == BM_PICK_FG)
            emit pickFgColorAt(p);
        else if (m_brushMode == BM_PICK_BG)
            emit pickBgColorAt(p);
        else
            return;
        break;
    case MM_SMART_BRUSH:
        handleMousePressEventAsPaint(event);
        break;
    case MM_GRADIENT:
        m_gradStart = clampedToImage(p);
        m_gradEnd = p;
        m_gradActive = true;
        break;
    case MM_PAN:
        break;
    default:
        return;
    }
    m_lastPos = pointer;
}

// Starts at the previous pointer position and then moves it on, so successive events form a
// connected line. Positions advance outside BM_DRAW too, though nothing is emitted.
void VxImage::strokeSegment(const QPoint &pointer)
{
    const QPoint p0 = transformFromDeviceToImageCoordinates(m_lastPos);
    const QPoint p1 = transformFromDeviceToImageCoordinates(pointer);
    if (m_brushMode == BM_DRAW)
        emit drawAlphaLine(p0, p1, m_lineWidth, m_tmValue, m_mouseMode);
    m_lastPos = pointer;
    m_lastStroke = p1;
}

void VxImage::strokeEnd(const QPoint &pointer)
{
    const QPoint p = transformFromDeviceToImageCoordinates(pointer);
    // A negative width tells the receiver that the stroke is complete.
    emit drawAlphaLine(p, p, m_autoCompute ? -2 : -1, m_tmValue, m_mouseMode);
}

// Lays circles about half a brush width apart. With width 20, last (0, 0) and p (35, 0), half is
// 10, n is 3 and sx is 35 / 3 = 11, so circles go to x 11, 22 and 33, and the next path starts at
// 35.
void VxImage::smartBrushPath(const QPoint &pointer)
{
    const QPoint p = transformFromDeviceToImageCoordinates(pointer);
    const QPoint last = m_lastStroke;
    const float dist = std::sqrt(float((p.x() - last.x()) * (p.x() - last.x()) + (p.y() - last.y()) * (p.y() - last.y())));
    const float half = m_lineWidth * 0.5f;
    // Short moves leave m_lastStroke alone and so add up until they reach half a width. Passing
    // this test with a positive half also makes n at least 1, so the divisions below cannot be by
    // zero.
    if (dist < half)
        return;
    if (half > 0) {
        const int n = int(dist / half);
        const int sx = (p.x() - last.x()) / n;
        const int sy = (p.y() - last.y()) / n;
        for (int i = 1; i <= n; ++i)
            emit paintCircle(QPoint(int(i * sx + last.x()), int(i * sy + last.y())), m_lineWidth, 1, true);
    }
    m_lastPos = pointer;
    m_lastStroke = p;
}

void VxImage::pan(const QPoint &pointer)
{
    const QPoint moved = pointer - m_lastPos;
    // The move is rounded to whole image pixels first: at zoom 4, 5 screen pixels are 1 image
    // pixel and the origin shifts by 4.
    const int kx = rnd(moved.x() / m_zoom);
    const int ky = rnd(moved.y() / m_zoom);
    m_orig += QPoint(rnd(kx * m_zoom), rnd(ky * m_zoom));
    confineOrig();
    update();
    m_lastPos = pointer;
}

void VxImage::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pointer = pointerOf(event);
    switch (m_mouseMode) {
    case MM_BRUSH:
    case MM_BRUSH_PICK_BOTH:
    case MM_BRUSH_PICK_FG:
    case MM_BRUSH_PICK_BG:
    case MM_EDGE_BRUSH:
    case MM_BRUSH_SMOOTH_FILL:
        strokeSegment(pointer);
        break;
    case MM_PAN:
        pan(pointer);
        break;
    case MM_SELECT:
        // m_lastPos is not updated in this mode, so it remains the corner where the drag began.
        setSelection(QRect(m_lastPos, pointer));
        break;
    case MM_SMART_BRUSH:
        smartBrushPath(pointer);
        break;
    case MM_GRADIENT:
        setEndPoint(pointer);
        break;
    default:
        break;
    }
}

// Advances the stroke-and-pick cycle. MM_BRUSH_PICK_BOTH goes draw, foreground, background, draw;
// the other two go draw, their own pick, draw. Another brush mode ends the call without a signal.
void VxImage::releaseBrushPick(const QPoint &pointer, int afterStroke, int afterPick)
{
    int next;
    if (m_brushMode == BM_DRAW) {
        strokeEnd(pointer);
        next = afterStroke;
    } else if (m_brushMode == BM_PICK_FG || m_brushMode == BM_PICK_BG) {
        next = m_brushMode == BM_PICK_FG ? afterPick : BM_DRAW;
    } else {
        return;
    }
    m_brushMode = next;
    emit brushModeChanged(m_brushMode, m_tmValue);
}

void VxImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pointer = pointerOf(event);
    const QPoint p = transformFromDeviceToImageCoordinates(pointer);
    switch (m_mouseMode) {
    case MM_VIEW: {
        const QPoint moved = m_lastPos - m_pressPos;
        if (std::abs(moved.x()) <= 4 && std::abs(moved.y()) <= 4)
            emit smallMouseMovement();
        emit mousePressedOnImage(false);
        break;
    }
    case MM_BRUSH:
    case MM_EDGE_BRUSH:
        strokeEnd(pointer);
        break;
    case MM_BRUSH_SMOOTH_FILL:
        emit smoothFill(m_lineWidth);
        break;
    case MM_PAN:
        emit viewChanged();
        break;
    case MM_BRUSH_PICK_BOTH:
        // Stroke, then the foreground pick, then the background pick.
        releaseBrushPick(pointer, BM_PICK_FG, BM_PICK_BG);
        break;
    case MM_BRUSH_PICK_FG:
        releaseBrushPick(pointer, BM_PICK_FG, BM_DRAW);
        break;
    case MM_BRUSH_PICK_BG:
        releaseBrushPick(pointer, BM_PICK_BG, BM_DRAW);
        break;
    case MM_SMART_BRUSH:
        emit paintCircle(p, m_lineWidth, 2, false);
        break;
    case MM_GRADIENT:
        m_gradActive = false;
        update(gradientDeviceBounds());
        emit drawGradientLine(m_gradStart, m_gradEnd, m_lineWidth);
        break;
    case MM_FILL:
    case MM_SELECT:
    case MM_PICK_COLOR:
    case MM_PICK_POSITION:
        break;
    default:
        return;
    }
    m_lastPos = pointer;
}

void VxImage::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_image->isNull())
        return;
    const QRect exposed = event->rect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Smoothing the full-size view image down costs more than the run that
    // made the preview; where the preview lies, it is drawn as it is.
    const QRect preview = previewDeviceRect();
    QRegion rest(exposed);
    if (!preview.isEmpty()) {
        const QRect direct = exposed & preview;
        if (!direct.isEmpty())
            painter.drawImage(direct.topLeft(), m_preview, direct.translated(-preview.topLeft()));
        rest -= preview;
    }
    // Each remaining part maps back to a fractional source rectangle: x 50 with origin -100 and
    // zoom 0.5 starts at image column 300. Rounding it could shift neighbouring parts against each
    // other.
    for (const QRect &part : rest) {
        const QRectF source((part.x() - m_orig.x()) / m_zoom, (part.y() - m_orig.y()) / m_zoom,
                            part.width() / m_zoom, part.height() / m_zoom);
        painter.drawImage(QRectF(part), *m_image, source);
    }

    const QPen solid(Qt::black, 1);
    QPen dashed(Qt::white, 1);
    dashed.setDashPattern({6, 5});
    painter.setBrush(Qt::NoBrush);
    if (m_selection.width() >= 4 && m_selection.height() >= 4 && m_selection != m_image->rect()) {
        const QRect shown = transformFromImageToDeviceCoordinates(m_selection);
        for (const QPen &pen : {solid, dashed}) {
            painter.setPen(pen);
            painter.drawRect(shown);
        }
    }
    if (m_gradActive) {
        const QPoint from = transformFromImageToDeviceCoordinates(m_gradStart);
        const QPoint to = transformFromImageToDeviceCoordinates(m_gradEnd);
        for (const QPen &pen : {solid, dashed}) {
            painter.setPen(pen);
            painter.drawLine(from, to);
        }
    }
}

void VxImage::resizeEvent(QResizeEvent *event)
{
    // Enlarging the widget can raise the fit zoom above the current one; then the zoom follows.
    // Otherwise the zoom stays and only the origin is adjusted.
    const double fit = getFitZoom();
    if (fit > m_zoom)
        setZoom(fit);
    confineOrig();
    update();
    QFrame::resizeEvent(event);
}

void VxImage::showPreview(const QImage &preview, const QRect &imageRect)
{
    m_preview = preview;
    m_previewRect = preview.isNull() ? QRect() : imageRect;
}

// repaint() paints before it returns, whereas update() would wait for the event loop.
void VxImage::repaintPreview()
{
    const QRect shown = previewDeviceRect() & rect();
    if (!shown.isEmpty())
        repaint(shown);
}

// Gives where the preview can be drawn one to one, or an empty rectangle when it cannot. A
// 100-pixel-wide preview of 400 image columns has step 4, so it needs zoom 0.25 and a left edge
// divisible by 4; an edge at 40 lands 10 pixels right of the origin.
QRect VxImage::previewDeviceRect() const
{
    if (m_preview.isNull() || m_preview.width() <= 0 || m_preview.height() <= 0)
        return QRect();
    const int step = m_previewRect.width() / m_preview.width();
    // Whole blocks from a block boundary, and a zoom that makes each block one screen pixel.
    if (step < 1 || m_previewRect.width() != step * m_preview.width()
        || m_previewRect.height() != step * m_preview.height() || m_previewRect.x() % step != 0
        || m_previewRect.y() % step != 0 || std::fabs(m_zoom * step - 1.0) > 1e-9)
        return QRect();
    return QRect(m_orig + QPoint(m_previewRect.x() / step, m_previewRect.y() / step), m_preview.size());
}

void VxImage::updateView(const QRect &imageRect)
{
    const QPoint topLeft(rnd(imageRect.left() * m_zoom), rnd(imageRect.top() * m_zoom));
    const QPoint bottomRight(rnd(imageRect.right() * m_zoom), rnd(imageRect.bottom() * m_zoom));
    update(QRect(topLeft + m_orig, bottomRight + m_orig));
}

void VxImage::updateOrigPositionWithOffset(const QPoint &offset)
{
    m_orig += QPoint(rnd(offset.x() * m_zoom), rnd(offset.y() * m_zoom));
    confineOrig();
    update();
}

// The range test relies on the order of the mouse modes; a mode placed between the two ends is
// included too.
bool VxImage::cursorFollowsBrush() const
{
    return m_mouseMode == MM_BRUSH || (m_mouseMode >= MM_BRUSH_PICK_BOTH && m_mouseMode <= MM_SMART_BRUSH);
}

QColor VxImage::trimapColor() const
{
    switch (m_tmValue) {
    case 0:
        return Qt::red;
    case 1:
        return Qt::green;
    case 2:
        return Qt::blue;
    default:
        return Qt::black;
    }
}

// The line width acts as a radius. Width 10 at zoom 1 gives d = 21 and a 25-pixel pixmap; width 3
// gives d = 7, so only the cross is drawn in 10 pixels.
void VxImage::setBrushCircleCursor(const QColor &color)
{
    const int d = int((2 * m_lineWidth + 1) * m_zoom);
    const int side = d >= 10 ? d + 4 : 10;
    QPixmap pixmap(side, side);
    createCursorPixmap(&pixmap, side, 10, d >= 10 ? d : 0, color);
    setCursor(QCursor(pixmap));
}

void VxImage::setPixmapCursor(const QString &resource, int side, int hotX, int hotY)
{
    const QPixmap art(resource);
    const QPixmap pixmap = art.isNull() ? QPixmap() : art.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setCursor(QCursor(pixmap, hotX, hotY));
}

// Only mode comes from the arguments. Colour, brush mode, width and zoom are read from members,
// which must be up to date before the call.
void VxImage::setMyCursor(int mode, int value)
{
    Q_UNUSED(value)
    unsetCursor();
    const int w = m_lineWidth;
    const int d = int((2 * w + 1) * m_zoom);
    switch (mode) {
    case MM_BRUSH:
    case MM_BRUSH_SMOOTH_FILL:
        setBrushCircleCursor(trimapColor());
        break;
    case MM_FILL: {
        static const char *const fills[] = {":/resources/fillcursor_red.png", ":/resources/fillcursor_green.png",
                                            ":/resources/fillcursor_blue.png"};
        if (m_tmValue >= 0 && m_tmValue <= 2)
            setPixmapCursor(QLatin1String(fills[m_tmValue]), 20, 9, 19);
        break;
    }
    case MM_SELECT:
    case MM_PICK_POSITION:
    case MM_GRADIENT:
        setCursor(Qt::CrossCursor);
        break;
    case MM_PAN:
        setCursor(Qt::OpenHandCursor);
        break;
    case MM_PICK_COLOR:
        setPixmapCursor(QStringLiteral(":/resources/fgcolor_picker.png"), 24, 2, 19);
        break;
    case MM_BRUSH_PICK_BOTH:
    case MM_BRUSH_PICK_FG:
    case MM_BRUSH_PICK_BG:
        if (m_brushMode == BM_PICK_BG) {
            setPixmapCursor(QStringLiteral(":/resources/bgcolor_picker.png"), 24, 2, 19);
        } else if (m_brushMode == BM_PICK_FG) {
            setPixmapCursor(QStringLiteral(":/resources/fgcolor_picker.png"), 24, 2, 19);
        } else if (m_brushMode == BM_DRAW) {
            // Indexed by distance from MM_BRUSH_PICK_BOTH, so the three pick modes must keep
            // consecutive values in this order.
            const QColor colors[] = {Qt::black, Qt::green, Qt::red};
            setBrushCircleCursor(colors[mode - MM_BRUSH_PICK_BOTH]);
        }
        break;
    case MM_EDGE_BRUSH: {
        // Width 20 at zoom 1 gives 40 + 70 + 4 = 114; from width 64 on the allowance is 125, so 64
        // gives 257.
        const int side = int((2 * w + (w < 64 ? 70 : 125)) * m_zoom) + 4;
        QPixmap pixmap(side, side);
        createSmartBrushCursorPixmap(&pixmap, side, 10, d >= 10 ? d : 0, trimapColor());
        setCursor(QCursor(pixmap));
        break;
    }
    case MM_SMART_BRUSH: {
        const int inner = int(m_zoom * (m_smartBrushRatio * (2 * w + 1)));
        QPixmap pixmap(std::max(1, d + 2), std::max(1, d + 2));
        createSmartBrushCursorPixmap(&pixmap, d, 10, inner < 10 ? 0 : inner, Qt::white);
        setCursor(QCursor(pixmap));
        break;
    }
    default:
        break;
    }
}

void VxImage::setLineWidth(int width)
{
    m_lineWidth = width;
    if (cursorFollowsBrush())
        setMyCursor(m_mouseMode, m_tmValue);
}

// Each row names the current background, the style to set and the name that follows: Default turns
// to black and is then called Dark. White has no style of its own and goes back to kDefaultStyle.
// A name not in the table changes nothing.
void VxImage::changeBGColor()
{
    static const struct {
        const char *from;
        const char *style;
        const char *to;
    } cycle[] = {
        {"Default", "background-color: rgb(0,0,0);", "Dark"},
        {"Dark", "background-color: rgb(51,51,51);", "Mid"},
        {"Mid", "background-color: rgb(221,221,221);", "Light"},
        {"Light", "background-color: rgb(250,250,250);", "White"},
        {"White", nullptr, "Default"},
    };
    for (const auto &step : cycle) {
        if (m_bgName == QLatin1String(step.from)) {
            setStyleSheet(step.style ? QLatin1String(step.style) : kDefaultStyle);
            m_bgName = QLatin1String(step.to);
            // Without this return the next row would match the new name and the loop would run on
            // through the cycle.
            return;
        }
    }
}

void VxImage::setBGColor(const QString &name)
{
    static const struct {
        const char *name;
        const char *style;
    } styles[] = {
        {"Dark", "background-color: rgb(0,0,0);"},
        {"Mid", "background-color: rgb(120,120,120);"},
        {"Light", "background-color: rgb(221,221,221);"},
        {"White", "background-color: rgb(250,250,250);"},
        {"Default", "background-color: rgb(51,51,51);border-color: #333333;border-width: 1px;border-style: solid;\t"},
    };
    // Stored before the lookup, so a name not in the table is kept while the style stays as it
    // was.
    m_bgName = name;
    for (const auto &entry : styles) {
        if (name == QLatin1String(entry.name)) {
            setStyleSheet(QLatin1String(entry.style));
            return;
        }
    }
}
