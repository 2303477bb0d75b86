#pragma once

#include "engine/VXFilterParamGroup.h"
#include "window/VxToolController.h"
#include "window/VxToolHost.h"
#include "window/VxUndoDispatch.h"

#include <QMap>
#include <QObject>
#include <QString>

class MyImageData;
class VXFiltersAndEffectsModule;
class VxImage;
class QWidget;
class VxToolsWindow;
class VxWindowViews;
struct VxWindowWidgets;

// The main window's tools and undo: owns the mask and brush tools and the
// application history, connects them to the window's module, document and
// canvases, and stands for the window towards both.
class VxWindowTools : public QObject, public VxToolHost, public VxEffectSwitcher {
    Q_OBJECT
public:
    // The window is the tools' parent and takes their cursors; the widgets
    // may be built later.
    VxWindowTools(QWidget *window, VxToolsWindow *host, const VxWindowWidgets &ui);
    ~VxWindowTools() override;

    // The views whose canvases the tools paint on; before any tool is used.
    void attachViews(VxWindowViews *views);

    VxToolController &controller() { return m_tools; }
    VxUndoDispatch &dispatch() { return m_dispatch; }

    void attachModule(VXFiltersAndEffectsModule *module);
    // A new picture: its masks are made and the history starts over. False
    // when the default mask cannot be made (reported).
    bool attachDocument(MyImageData *document);
    // After the module built an effect's panel: finds the effect's painting
    // tool in its groups; the tools start over in the click mode. With
    // showSettings the tool panel gets the brush settings.
    void effectSelected(const QMap<QString, VXFilterParamGroup *> &groups, bool showSettings);
    // One parameter step into the history; nothing while undo or redo
    // selects an effect, or before there is a picture.
    void recordStep();
    // The picture has taken in every step so far (APPLY): none of them may
    // run again over it, so the history starts over at the state now.
    void startHistoryAfresh();
    // The brush size of the keys: the tool panel's slider and the canvases follow.
    void setBrushSize(int size);

    // VxToolHost
    void setCanvasMouseMode(int mode) override;
    void setCanvasBrushMode(int mode) override;
    void setCanvasToolValue(int value) override;
    void setCanvasSmartBrushRatio(double ratio) override;
    void setCanvasLineWidth(int width) override;
    void setCanvasCursor(int mouseMode, int toolValue) override;
    double canvasZoom() const override;
    void updateStatusTip(const QString &text, bool show) override;
    void setWindowCursor(const QCursor &cursor) override;
    void unsetWindowCursor() override;
    int callDoFilter() override;
    void showProcessedAfterPick() override;
    bool loupeShown() const override;
    bool loupeMode() const override;
    void setLoupeAt(const QPoint &point) override;
    void enterLoupeMode() override;
    bool finalApplyRunning() const override;
    QSize imageSize() const override;

    // VxEffectSwitcher
    QString currentEffectName() const override;
    void selectEffectForHistory(const QString &name) override;

public slots:
    // Undo and redo change the picture's settings: the window has unsaved changes.
    void undo();
    void redo();
    // The document's parameter history: bit 0 undo possible, bit 1 redo possible.
    void setEnableUndoRedo(int status);

private:
    template <typename Apply>
    void forEachCanvas(Apply apply) const;

    QWidget *m_window;
    VxToolsWindow *m_host;
    const VxWindowWidgets &m_ui;
    VxWindowViews *m_views = nullptr;
    VxToolController m_tools;
    VxUndoDispatch m_dispatch;
    MyImageData *m_document = nullptr;
};
