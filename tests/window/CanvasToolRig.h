#pragma once

#include "DocumentFixture.h"
#include "image/VxDocumentOwner.h"
#include "window/VxToolController.h"
#include "window/VxToolHost.h"

#include <QFrame>
#include <QImage>
#include <QWidget>

#include <memory>

class MyImageData;
class VxImage;

// The window's part around the tools, as small as it can be: a photograph,
// its document, one canvas showing the view image, the module over one of
// the product's scripts with its panel, and the tool controller between
// them, wired as the main window wires them.
class CanvasToolRig : public QWidget, public VxDocumentOwner, public VxToolHost {
public:
    CanvasToolRig();
    ~CanvasToolRig() override;
    // script: the product's script of that name, or a script file of the
    // tests given by its path; group and param name the effect's tool
    // parameter of kind.
    bool start(const QString &script, const QString &group, const QString &param, const QString &kind,
               const QSize &size);

    MyImageData &document() { return *m_document; }
    VxImage &canvas() { return *m_canvas; }
    VxToolController &tools() { return m_tools; }
    ModuleRig &rig() { return m_rig; }
    QFrame &panel() { return m_panel; }
    QImage &view() { return m_view; }
    QString groupKey() const { return m_groupKey; }
    // The processed whole picture with the masks as they are.
    QImage processed();
    // A stroke of the mouse over the canvas through the points (canvas pixels).
    void drag(const QVector<QPoint> &points);

    // VxDocumentOwner
    void doProgressProc(long, long) override {}
    QImage *repaintProcessedView(const QRect &imageRect) override;
    QFileInfo currentEffectFile() const override { return m_rig.script(); }
    int previewSize() const override { return 500; }
    void reReadPresetAndUpdateFEParams(VxPreviewPreset *) override {}
    bool isNoWindow() const override { return true; }

    // VxToolHost
    void setCanvasMouseMode(int mode) override;
    void setCanvasBrushMode(int mode) override;
    void setCanvasToolValue(int value) override;
    void setCanvasSmartBrushRatio(double ratio) override;
    void setCanvasLineWidth(int width) override;
    void setCanvasCursor(int mouseMode, int toolValue) override;
    double canvasZoom() const override;
    void updateStatusTip(const QString &, bool) override {}
    void setWindowCursor(const QCursor &cursor) override { setCursor(cursor); }
    void unsetWindowCursor() override { unsetCursor(); }
    int callDoFilter() override;
    void showProcessedAfterPick() override {}
    bool loupeShown() const override { return false; }
    bool loupeMode() const override { return false; }
    void setLoupeAt(const QPoint &) override {}
    void enterLoupeMode() override {}
    bool finalApplyRunning() const override { return false; }
    QSize imageSize() const override { return m_planes.width > 0 ? QSize(m_planes.width, m_planes.height) : QSize(); }

private:
    PhotoPlanes m_planes;
    QImage m_view;
    ModuleRig m_rig;
    std::unique_ptr<MyImageData> m_document;
    VxImage *m_canvas = nullptr;
    QFrame m_panel;
    VxToolController m_tools;
    QString m_groupKey;
};
