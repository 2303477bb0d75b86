/*
 * Builds a photograph, its document, one canvas, the script's panel and the tool controller into
 * one widget, so that tests can drive the painting tools without the main window. The start method
 * must succeed before a stroke or a render, since it makes the document and the canvas that those
 * use. Mouse strokes enter through the canvas, and the tool controller reaches back through the
 * host overrides, which pass its settings on to the canvas.
 */
#include "tests/window/CanvasToolRig.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"
#include "panel/VXFilterUI.h"
#include "plugin/interface/VXFilterStatus.h"
#include "window/VxImage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtTest>

CanvasToolRig::CanvasToolRig()
    : m_tools(this)
{
}

// Defined here because the document's type is complete only in this file. Members end in reverse
// order, so the tools go before the document and module attached to them.
CanvasToolRig::~CanvasToolRig() = default;

bool CanvasToolRig::start(const QString &script, const QString &group, const QString &param, const QString &kind,
                          const QSize &size)
{
    if (!m_planes.load(QStringLiteral("fruits.jpg"), false, size))
        return false;
    m_rig.useToolScript(script);
    VXFilterUI::attachTo(m_rig.module());
    if (m_rig.module()->setupFilter(m_rig.script()) != VXStatusSuccess)
        return false;
    auto *panelLayout = new QVBoxLayout(&m_panel);
    m_rig.module()->getFilterUI(&m_panel, panelLayout, 240);
    // Document and canvas both keep working on this one image by its address, so it gets its size
    // before either receives it.
    m_view = QImage(size, QImage::Format_ARGB32);
    m_document = std::make_unique<MyImageData>(this);
    if (m_document->setup(m_planes.plane(0), m_planes.plane(1), m_planes.plane(2), m_planes.rowBytes,
                          m_planes.sampleMode, size.width(), size.height(), &m_view)
        != 0)
        return false;
    m_document->setModule(m_rig.module());
    m_document->setRoi(m_document->imageRect());
    m_document->setInRectDec(m_document->imageRect(), 1);

    m_canvas = new VxImage(&m_view, this);
    m_canvas->setFixedSize(size);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_canvas);
    // The panel is a member, not a heap object: it is destroyed before the QWidget base and then
    // leaves the child list, so it is not deleted twice.
    m_panel.setParent(this);
    row->addWidget(&m_panel);
    m_canvas->setZoom(1.0);
    m_canvas->setOrigin(QPoint(0, 0));

    m_groupKey = m_rig.groupKey(group);
    m_tools.attachModule(m_rig.module());
    m_tools.attachDocument(m_document.get());
    m_tools.attachCanvas(m_canvas);
    m_tools.setToolParameter(m_groupKey, param, kind);
    connect(m_document.get(), &MyImageData::updateView, m_canvas, [this](QRect &rect) { m_canvas->updateView(rect); });
    if (!m_tools.createDftMask())
        return false;
    m_document->setupIOImages();
    m_document->modeChange(m_document->imageRect(), MyImageData::ProcessedView);
    return true;
}

QImage *CanvasToolRig::repaintProcessedView(const QRect &imageRect)
{
    // The canvas is null until start has made it; a repaint asked for earlier just returns the
    // view.
    if (m_canvas)
        m_canvas->updateView(imageRect);
    return &m_view;
}

QImage CanvasToolRig::processed()
{
    // A failed run gives a null image; the copy keeps a result apart from later runs.
    m_document->resetIOImageROI();
    return callDoFilter() == VXStatusSuccess ? m_document->processedImage()->copy() : QImage();
}

int CanvasToolRig::callDoFilter()
{
    return m_document->doFilter(m_rig.script());
}

void CanvasToolRig::drag(const QVector<QPoint> &points)
{
    QTest::mousePress(m_canvas, Qt::LeftButton, Qt::NoModifier, points.first());
    for (int i = 1; i < points.size(); ++i) {
        // Built by hand to carry the held left button. Three points give a press at the first,
        // moves to the second and third, and a release at the third; an empty list is not allowed.
        QMouseEvent move(QEvent::MouseMove, points[i], m_canvas->mapToGlobal(points[i]), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_canvas, &move);
    }
    QTest::mouseRelease(m_canvas, Qt::LeftButton, Qt::NoModifier, points.last());
}

void CanvasToolRig::setCanvasMouseMode(int mode)
{
    m_canvas->m_mouseMode = mode;
}

void CanvasToolRig::setCanvasBrushMode(int mode)
{
    m_canvas->m_brushMode = mode;
}

void CanvasToolRig::setCanvasToolValue(int value)
{
    m_canvas->m_tmValue = value;
}

void CanvasToolRig::setCanvasSmartBrushRatio(double ratio)
{
    m_canvas->m_smartBrushRatio = float(ratio);
}

void CanvasToolRig::setCanvasLineWidth(int width)
{
    m_canvas->setLineWidth(width);
}

void CanvasToolRig::setCanvasCursor(int mouseMode, int toolValue)
{
    m_canvas->setMyCursor(mouseMode, toolValue);
}

double CanvasToolRig::canvasZoom() const
{
    return m_canvas->zoom();
}
