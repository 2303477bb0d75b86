#pragma once

#include "engine/VXFilterPanel.h"
#include "panel/VXFilterUIParts.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QPolygon>
#include <QString>
#include <QVector>

class QFrame;
class QListWidgetItem;
class QTimer;
class QUrl;
class QWidget;
class VXFilterCheckbox;
class VXFilterColorPicker;
class VXFilterCurveWidget;
class VXFilterPushButton;
class VXFilterUICreator;
class VXFiltersAndEffectsModule;
class VxFilterGroupButton;
class VxFilterGroupCombo;
class VxSlider;
struct VXFilterParamDetails;
struct VXFilterParamGroup;
struct VXPushedValue;
struct VxToolTarget;

// Controller of the parameter panel of the selected effect: has the panel
// built, turns widget changes into changes of the module's live parameters
// and into runs, shows run failures, and tracks which headers are open.
class VXFilterUI : public QObject, public VXFilterPanel {
    Q_OBJECT

public:
    // At most one accepted slider event per this many milliseconds: a drag
    // refreshes the preview at most 1000 / this many times a second.
    static constexpr int kSliderThrottleMs = 50;

    explicit VXFilterUI(VXFiltersAndEffectsModule *module);
    ~VXFilterUI() override;
    // Makes the panel of the module and attaches it; the module owns it.
    static VXFilterUI *attachTo(VXFiltersAndEffectsModule *module);

    bool generateFilterUI(QFrame *panel, QVBoxLayout *layout, int width) override;
    void resetUI();
    void doFilter(bool changed);
    void handlePluginError(int status) override;
    void doVisualFeedback();
    bool filterSliderMovedOrChanged(VxSlider *slider);
    void doSelectMask();
    QString translation(const QString &text) const;
    // Words that change how a group is laid out: "dontshow" for a header that
    // is never listed, "noheading" for a radio list without a caption.
    static QString specialHandling(const QString &groupName, const QString &widgetKind);
    // Switches the group's usage checkboxes on, so its stage takes part in runs.
    void selectUsageComboForGroup(const QString &groupKey);
    // Files a shared slider's value under the target its group's list holds.
    void checkForSliderSpecialCase(VxSlider *slider);
    // Hands the value a slider shows to the model, as a release would.
    void forceSliderUpdate(VxSlider *slider);
    // A film name in the list named "Grain" sets the grain sliders.
    void checkForGrain(const QString &groupKey, const QString &paramName, const QString &choice);
    // A curve name in a list whose name holds "Curve" sets the curve tool.
    void setCurveControlPoints(const QString &choice, const QString &groupKey, const QString &paramName);
    // Only http, https and mailto addresses leave the program.
    static bool isOpenableLink(const QUrl &url);

    void updateHistoryWidget(QString name, bool checked) override;
    void doMaskPreviews(QImage *image, QString name) override;
    void doGrainPreview(QImage *image, QString name) override;
    void setHistogramImage(QImage *image) override;
    void paintHistogram();
    void handleGlobalUndo(bool run) override;
    bool isBusy() const override { return m_noCategoryExpanded; }
    void forceCollapseCategories() override;
    void execEffectWizard() override;
    QPolygon controlPoints() const override { return QPolygon(m_controlPoints); }
    void recordControlPoints(VXFilterCurveWidget *widget);
    void setControlPoints(QPolygon points);
    void forceOpenCategory(QString name, bool open) override;
    void forceOpenGroup(QString name, bool open) override;

    void updateWidget(QString group, QString param, VXParamKind kind, double value) override;
    void updateWidget(QString group, QString param, VXParamKind kind, double value, int id) override;
    void updateWidget(QString group, QString param, VXParamKind kind, double red, double green, double blue) override;
    void updateWidget(QString group, QString param, VXParamKind kind, QString listStyle, QString choice) override;
    void updateCurve(QString group, QString param, VXParamKind kind, QPolygon points) override;
    // Shows the points on the curve tool and hands its curve to the plug-in.
    void showCurve(VXFilterCurveWidget *widget, const QPolygon &points);
    // The live record of the group's parameter of that name (or key), or null:
    // the panel's one way to a parameter.
    VXFilterParamDetails *findParam(const QString &groupKey, const QString &name) const;

    VXFiltersAndEffectsModule *module() const { return m_module; }
    // What the builder made; the builder fills it.
    VXFilterUIParts &parts() { return m_parts; }
    const VXFilterUIParts &parts() const { return m_parts; }
    // Registers the widget made for a category, a group, a parameter (group key
    // followed by parameter key) or the mask preview; a later one replaces it.
    void registerWidget(const QString &key, QWidget *widget) { m_parts.widgets.insert(key, widget); }
    // What the current panel holds, for the main window and for tests.
    const QMap<QString, QWidget *> &widgets() const { return m_parts.widgets; }
    QList<QWidget *> ownedWidgets() const;
    VXVisualFeedbackFrame *feedbackFrame() const { return m_parts.feedbackFrame; }
    VXFilterCurveWidget *curveWidget() const { return m_parts.curveWidget; }
    const QImage *histogramImage() const { return m_histogramImage.isNull() ? nullptr : &m_histogramImage; }
    QTimer *throttle() const { return m_throttle; }

public slots:
    void handleURLClicked();
    void handleEmailClicked();
    void filterSliderChanged(VxSlider *slider);
    void filterSliderMoved(VxSlider *slider);
    void filterComboParamSelected(QString choice, VxFilterGroupCombo *combo);
    void trackExpandedGroup(VxFilterGroupButton *btn);
    void trackExpandedCategory(VxFilterGroupButton *btn);
    void handleGroupCollapse(VxFilterGroupButton *btn);
    void handleRadioBtn(VXFilterPushButton *button);
    void forceClickRadioBtn();
    void handleColorPickerBtn();
    void handleColorSelected(QColor colour) override;
    void handleColorToolCancel();
    void handleMaskSelectBtn();
    void handleCenterSelectBtn();
    void handleColorSelectBtn();
    void handleMaskWidgetSignal(QWidget *widget, int id, int value);
    void handleSmartBrushWidgetSignal(QWidget *widget, int id, double value);
    void handleBrushWidgetSignal(QWidget *widget, int id, double value);
    void historyClicked();
    void handleRemoveFromHistory();
    void handleHistListUpdated(QListWidgetItem *item);
    void handleUndoButton(VXFilterPushButton *button);
    void handleCurveTool(VXFilterCurveWidget *widget);
    void setCurve();
    void handleFilterColorPicker(VXFilterColorPicker *picker);
    void handleCheckbox(VXFilterCheckbox *checkbox);

private slots:
    void throttleElapsed();
    // A run is over: a slider event held past its throttle period runs now,
    // or, for the panel's own run, once its result is shown. The only place
    // a held event resumes from after a run.
    void runEnded();

private:
    void sliderEvent(VxSlider *slider, bool committed);
    void trackExpanded(VxFilterGroupButton *btn, bool *noneExpanded, VxFilterGroupButton **expanded);
    void doUpdateHistFromUI();
    // Puts the group's values back to their defaults; true when it holds a
    // slider, list or colour swatch. Only the global reset resets checkboxes
    // and skips lists marked "noreset".
    bool resetGroup(const QString &groupKey, VXFilterParamGroup &group, bool global);
    // Has the kind's row show a value pushed to the widget, if any, registered for the parameter.
    void showValue(const QString &group, const QString &param, VXParamKind kind, const VXPushedValue &value);
    QWidget *paramWidget(const QString &groupKey, const QString &name) const;
    void setPresetValue(const QString &groupKey, const QString &name, float value);
    void loadTool(const VxToolTarget &tool, const QString &groupKey, const QString &listName);
    void loadSide(const QString &side, const QString &groupKey);
    // Runs the slider event the throttle holds back, if any, now.
    void flushHeldSlider();
    void openLink(const QUrl &url);

    VXFiltersAndEffectsModule *m_module;
    VXFilterUICreator *m_creator;
    VxFilterGroupButton *m_expandedGroup = nullptr;
    VxFilterGroupButton *m_expandedCategory = nullptr;
    bool m_noGroupExpanded = true;
    bool m_noCategoryExpanded = true;
    VXFilterUIParts m_parts;
    bool m_colorDialogOpen = false;
    QImage m_histogramImage;
    QPalette m_defaultPalette;
    QTimer *m_throttle;
    // The slider event the throttle held back, run when it elapses, so the
    // last value of a drag always reaches the model.
    QPointer<VxSlider> m_pendingSlider;
    bool m_pendingCommit = false;
    // The throttle elapsed during a run: the held event waits for that run's end.
    bool m_heldForRun = false;
    // The panel's runs under way, the showing of their results included.
    int m_runDepth = 0;
    // False only while the delayed repeat of a tool choice runs.
    bool m_scheduleRadioReclick = true;
    QPointer<VXFilterPushButton> m_reclickRadioButton;
    QVector<QPoint> m_controlPoints{QPoint(0, 0), QPoint(255, 255)};
};
