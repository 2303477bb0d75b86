/*
 * Shows a thumbnail of an image with two rectangles drawn over it, in a tabbed panel that also
 * holds a loupe picture and a histogram. Loading an image sets one scale factor, which later turns
 * image rectangles into thumbnail ones and pointer movement back into image pixels. Rectangles are
 * stored already scaled, so the image has to be set before them. Every change to the image or a
 * rectangle redraws the label from the cached thumbnail. A left-button drag is reported through
 * signals, and the view rectangle moves only when a caller passes in a new one.
 */
#include "window/NavView.h"

#include "panel/VXFilterCurveWidget.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Used until the first draw() with a thumbnail, which replaces it with a sheet that adds a border.
const char kPanelStyle[] = "background-color: #4f5459;";
// The three tabs share the panel's width equally (240 / 3): a caption's own
// blanks may fall outside its tab, its word never does, and no tab hides
// behind scroll arrows.
const char kTabsStyle[] = "* {background-color: #4f5459;border-color: transparent;"
                          "border-width: 0px;border-style: solid;}"
                          "QTabBar::tab {width: 80px;padding: 4px 0px;border: none;color: rgb(160,160,160);"
                          "background-color: #464b50;}"
                          "QTabBar::tab:selected {color: rgb(221,221,221);background-color: #5c6268;}";

} // namespace

NavView::NavView(const QImage *image, QWidget *parent)
    : QFrame(parent)
{
    setupUi(this);
    // setImage() ends by drawing into the navigator label, so the widgets must exist by now. With
    // a null pointer the panel starts without a thumbnail.
    if (image)
        setImage(image);
}

NavView::~NavView() = default;

void NavView::setupUi(QFrame *frame)
{
    m_panelSize = QSize(kPanelSide, kPanelSide);
    QFont font;
    font.setPixelSize(10);
    font.setWeight(QFont::Bold);

    m_histogram = new VXFilterCurveWidget(frame, VXFilterCurveHistogramOnly);

    // Created without a parent, like the labels below; addTab() and setLayout() later give these
    // widgets parents, which then delete them.
    m_tabWidget = new QTabWidget;
    m_tabWidget->setFixedSize(m_panelSize);
    m_tabWidget->setFont(font);
    m_tabWidget->setUsesScrollButtons(false);
    m_tabWidget->setElideMode(Qt::ElideNone);
    m_tabWidget->setStyleSheet(QLatin1String(kTabsStyle));
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    frame->setMinimumSize(m_tabWidget->size());

    m_navLabel = new QLabel;
    m_navLabel->setObjectName(QStringLiteral("navViewLabel"));
    m_loupeLabel = new QLabel;
    m_loupeLabel->setObjectName(QStringLiteral("loupeViewLabel"));
    for (QLabel *label : {m_navLabel, m_loupeLabel}) {
        label->setGeometry(0, 0, m_tabWidget->width() - 1, m_tabWidget->height() - 1);
        label->setMinimumSize(138, 130);
        label->setAlignment(Qt::AlignCenter);
    }

    // The order of the addTab() calls sets the indexes that isLoupeVisible() and reset() compare
    // with LoupeTab and NavigateTab.
    m_tabWidget->addTab(m_navLabel, QStringLiteral("   ") + tr("Navigate").toUpper() + QStringLiteral("   "));
    m_tabWidget->addTab(m_loupeLabel, QStringLiteral("     ") + tr("Loupe").toUpper() + QStringLiteral("      "));
    m_tabWidget->addTab(m_histogram, QStringLiteral("   ") + tr("Histogram").toUpper() + QStringLiteral("   "));
    // Connected after the tabs are added, because the first addTab() already changes the current
    // index and would be forwarded as a selection.
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &NavView::handleCurrentChanged);

    auto *layout = new QVBoxLayout;
    layout->addWidget(m_tabWidget);
    frame->setLayout(layout);

    m_histogram->setToolTip(tr("Histogram View"));
    m_histogram->setWhatsThis(tr("Display histogram for the processed image"));
    m_navLabel->setToolTip(tr("Preview Navigator"));
    m_navLabel->setWhatsThis(tr("The Preview Navigator displays the region of the preview currently being focused on, "
                                "and it is used to pan the preview image by moving the red navigation rectangle."));
    frame->setStyleSheet(QLatin1String(kPanelStyle));
}

// Fits the whole image into the panel by taking the smaller of the width and height scales. The
// pointer must not be null and both sides must be above zero, since each is a divisor.
void NavView::setImage(const QImage *image)
{
    const int w = image->width();
    const int h = image->height();
    m_imageSize = QSize(w, h);
    m_scale = double(kPanelSide) / w;
    const double s2 = double(kThumbHeight) / h;
    QSize thumb;
    if (m_scale > s2) {
        m_scale = s2;
        thumb = QSize(int(w * s2 + 1), kThumbHeight);
    } else {
        // Adding 1 before truncating keeps a very flat image at least one pixel high. With a 240
        // panel limiting the width, 960 x 480 gives scale 0.25 and a 240 x 121 thumbnail.
        thumb = QSize(kPanelSide, int(h * m_scale + 1));
    }
    m_thumbnail = std::make_unique<QPixmap>(thumb);
    {
        QPainter painter(m_thumbnail.get());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), thumb), *image, QRect(0, 0, w, h));
    }
    m_viewRect = QRect(0, 0, thumb.width() - 1, thumb.height() - 1);
    draw();
}

void NavView::draw()
{
    // A rectangle set before any image is still stored, just not shown.
    if (!m_thumbnail)
        return;
    // Painting on a copy leaves the cached thumbnail free of old rectangles.
    QPixmap shown = *m_thumbnail;
    {
        QPainter painter(&shown);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(m_selectionRect);
        painter.setPen(QPen(QColor(70, 130, 180), 2));
        // The pen is two pixels wide, so the outline is inset by one to stay within the rectangle.
        painter.drawRect(m_viewRect.adjusted(1, 1, -1, -1));
    }
    m_navLabel->clear();
    m_navLabel->setPixmap(shown);
    setStyleSheet(QStringLiteral(
        "background-color: #4f5459;border-color: rgb(40,40,40);border-width: 1px;border-style: solid;"));
    // The frame's sheet has no selector and so reaches its children too; the tab widget's own
    // sheet takes precedence and keeps the border off the tabs.
    m_tabWidget->setStyleSheet(QLatin1String(kTabsStyle));
}

// Each value is truncated on its own: at scale 0.25, x 10 and width 10 both become 2, so the right
// edge lands at 4 although 20 would scale to 5.
QRect NavView::toThumbnail(const QRect &imageRect) const
{
    // Position and size scale alike, so the null rectangle stays empty.
    return QRect(int(imageRect.x() * m_scale), int(imageRect.y() * m_scale), int(imageRect.width() * m_scale),
                 int(imageRect.height() * m_scale));
}

void NavView::setRoi(const QRect &rect)
{
    m_selectionRect = toThumbnail(rect);
    draw();
}

void NavView::displayImageRect(const QRect &rect, int dec, int id)
{
    Q_UNUSED(dec)
    Q_UNUSED(id)
    m_viewRect = toThumbnail(rect);
    draw();
}

void NavView::handleCurrentChanged(int index)
{
    emit tabSelectionChanged(index);
}

// Scales to 100 pixels wide, so 4000 x 3000 is counted as 100 x 75, trading detail for speed. A
// null QImage scales to width 0 and leaves the histogram unchanged.
void NavView::setHistogramImage(QImage *image, const QPolygon &points)
{
    const QImage copy = image->scaledToWidth(100, Qt::FastTransformation);
    if (m_histogram && copy.width() > 0) {
        m_histogram->setControlPoints(points);
        // The copy is local, so this pointer is valid only for the duration of the call.
        m_histogram->setImage(&copy);
    }
}

void NavView::setLoupeImage(QPixmap *pixmap)
{
    m_loupeLabel->setPixmap(*pixmap);
    // Paints at once instead of waiting for the event loop.
    m_loupeLabel->repaint();
}

// Tells only which tab is current, not whether the panel itself is on screen.
bool NavView::isLoupeVisible() const
{
    return m_tabWidget->currentIndex() == LoupeTab;
}

void NavView::reset()
{
    m_tabWidget->setCurrentIndex(NavigateTab);
}

void NavView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_lastPos = QPoint(int(std::lround(event->localPos().x())), int(std::lround(event->localPos().y())));
    m_dragging = true;
}

void NavView::mouseMoveEvent(QMouseEvent *event)
{
    // Move events carry no single button, so the held ones are tested. The flag ignores drags
    // whose press did not arrive here.
    if (!(event->buttons() & Qt::LeftButton) || !m_dragging)
        return;
    const QPoint pointer = event->pos();
    // Dividing by the scale gives image pixels, with the sign opposite to the pointer's movement:
    // at scale 0.25, moving 3 pixels left yields +12.
    QPoint offset(int((m_lastPos.x() - pointer.x()) / m_scale), int((m_lastPos.y() - pointer.y()) / m_scale));
    emit moveOrig(offset);
    // Makes each offset relative to the previous move, so receivers add them up.
    m_lastPos = pointer;
}

void NavView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    // Also sent after a plain click, with no moveOrig() before it.
    emit panningCompleted();
}
