#pragma once

#include "window/VxMaskSlots.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QVector>

#include <memory>

class MyImageData;
class VXFilterModuleInterace;
class VXFiltersAndEffectsModule;
class VxImage;
class VxToolHost;

// The mask and brush tools of the main window: turns every tool id of the
// tool panels into canvas settings, brush settings of the image document,
// mask history commands and mask slot switches; keeps the seven masks and
// the mask preview; and ends the picks of a position, a value or a colour.
class VxToolController : public QObject {
    Q_OBJECT
public:
    // Canvas mouse modes the tools use.
    enum MouseMode { ClickMode = 0, BrushMode = 1, FillMode = 2, PickColorMode = 5, SmartBrushMode = 9,
                     BrushToolMode = 11, PickPositionMode = 12, GradientMode = 13 };
    // Saved tool states besides the masking rows 0 to 5.
    enum ToolState { NoTool = -1, BrushTool = 8 };
    // Error number of a mask that cannot be made.
    static constexpr int kNoMaskMemory = 1001;

    VxToolController(VxToolHost *host, QObject *parent = nullptr);
    ~VxToolController() override;

    void setModule(VXFilterModuleInterace *module) { m_module = module; }
    void setDocument(MyImageData *document) { m_document = document; }
    // As setModule and setDocument, and the tool panels' signals, the picks
    // and the document's painting reach this controller.
    void attachModule(VXFiltersAndEffectsModule *module);
    void attachDocument(MyImageData *document);
    // The canvas paints into the current document and sends its gradient lines and picks here.
    void attachCanvas(VxImage *canvas);
    // Brush settings as kept between runs.
    void setBrushSettings(int size, float hardness, float opacity, float edgeAware);
    // The effect's tool parameter (kind "masktools", "smartmasktool" or
    // "brushtool"); empty when it has none. The saved tool state and the
    // selected mask start over.
    void setToolParameter(const QString &group, const QString &param, const QString &kind);
    // A further tool parameter of the effect: its panel's events make it the
    // current one, and opening a group makes the group's first one current.
    void addToolParameter(const QString &group, const QString &param, const QString &kind);

    // The default mask for a loaded picture, handed to the document with the
    // seven records. False when there is no memory for it (reported).
    bool createDftMask();
    // Makes slot n current in the document, making its mask first when it
    // has none; its history starts over from the mask as it is. A switch
    // refused for want of memory (reported as 1001) keeps the current slot.
    bool switchSlot(int n);
    void updateMaskView();
    void resetMask(int n);
    void resetMasks();
    void fillMaskWith(int fillValue);
    void restoreToolState();
    // Every canvas to mode, with the mode's own cursor.
    void setMouseMode(int mode);
    // The brush settings into the tool panel, as far as its kind shows them.
    void showBrushSettings();
    // The document's current mask into the panel's mask preview.
    void showMaskInPanel();

    const QString &toolGroup() const { return m_toolGroup; }
    const QString &toolParam() const { return m_toolParam; }
    const VxMaskSlots &masks() const { return m_masks; }
    int selectedMask() const { return m_selectedMask; }
    const QImage *maskPreview() const { return m_maskPreview.get(); }
    int brushSize() const { return m_brushSize; }
    float brushHardness() const { return m_brushHardness; }
    float brushOpacity() const { return m_brushOpacity; }
    float brushEdgeAware() const { return m_brushEdgeAware; }
    int brushValue() const { return m_brushValue; }
    int mouseMode() const { return m_mouseMode; }
    int savedToolState() const { return m_savedToolState; }
    int maskHistoryStatus() const { return m_maskHistoryStatus; }
    // The texts of the picks.
    static QString positionText(const QPoint &point, const QSize &image);
    static QString focusText(int value);

public slots:
    void onFilterUISignaled(int tid, double value, QString grpName, QString paramName);
    void onFilterUIGroupChanged(QString grpName, bool newState);
    void setEnableTrimapUndoReDo(int histStatus);
    void onDrawGradientLine(const QPoint &startPos, const QPoint &endPos, int width);
    void onPaintCirclesCompleted();
    void onFreeMask(int n);
    void onSelectCenter(QString groupName, QString paramName);
    void onSelectColor(QString groupName, QString paramName);
    void onPositionSelected(const QPoint &pos);

private:
    struct ToolParameter {
        QString group;
        QString param;
        QString kind;
    };
    // Makes the first tool parameter that matches current; none matching, the current one stays.
    void selectToolParameter(const QString &group, const QString &param = QString());
    void smartBrushSelection(bool paint);
    void showSizeInOtherPanels();
    void brushSelection(int mode, int toolValue);
    void fillSelection(int toolValue);
    void brushToolSelection();
    void clickSelection();
    void toolPanel(int id, double value);
    void tip(const char *text);
    void setBrushCursor(int mode, int size, int inner, double zoom);
    void handMaskToPanel(QImage *image);
    void reportNoMaskMemory();
    int maskValueAt(const QPoint &pos) const;
    int lineWidth() const { return (m_brushSize - 1) / 2; }

    VxToolHost *m_host;
    VXFilterModuleInterace *m_module = nullptr;
    MyImageData *m_document = nullptr;

    QString m_toolGroup;
    QString m_toolParam;
    QString m_toolKind;
    QVector<ToolParameter> m_toolParameters;
    int m_mouseMode = ClickMode;
    int m_brushSize = 100;
    float m_brushHardness = 0.1f;
    float m_brushOpacity = 0.25f;
    float m_brushEdgeAware = 0.5f;
    int m_brushValue = 255;
    // Nothing offers to change it: a gradient line fades from the brush value to nothing.
    int m_gradientEndValue = 0;
    int m_savedToolState = NoTool;
    int m_returnToolState = NoTool;
    int m_maskHistoryStatus = 0;

    VxMaskSlots m_masks;
    int m_selectedMask = 0;
    std::unique_ptr<QImage> m_maskPreview;

    QString m_pickGroup;
    QString m_pickParam;
    bool m_valuePick = false;
};
