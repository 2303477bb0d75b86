#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/VXAppliedFilters.h"
#include "engine/VXFEState.h"
#include "engine/VXFilterModuleInterace.h"
#include "engine/VXFilterPanel.h"

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QObject>
#include <QScriptEngine>
#include <QScriptValue>
#include <QString>
#include <QVector>

class QTimer;
class QWidget;
class VXEffect;
class VXEffectInterface;
class VXEffectLoader;
class VXFilterLoader;
class VXScriptTimeLimit;

// Progress callback of plug-in steps; the context is the module. Answers 0 to stop the step.
int feProgProc(int portion, int total, void *context);

// The one object through which the program drives effects: it owns the script
// engine and the effect object "VX", holds the declared parameter model of the
// script set up last, takes value updates and runs scripts.
class VXFiltersAndEffectsModule : public QObject, public VXFilterModuleInterace {
    Q_OBJECT
    Q_INTERFACES(VXFilterModuleInterace)

public:
    VXFiltersAndEffectsModule(QWidget *client, QString filtersDir, QString pluginDir, QString masksDir,
                              QString grainDir, VXProgress *progress);
    ~VXFiltersAndEffectsModule() override;

    int setupFilter(QFileInfo script) override;
    int doFilter(QFileInfo script) override;
    int doFilterForThumb(QFileInfo script) override;
    QMap<QString, VXFilterParamGroup *> uiGroups() override;
    QMap<QString, VXFilterParamGroup *> uiGroupsSnapshot() override;
    QMap<QString, QFileInfo> getFilterMap() override;
    QMap<QString, int> getFilterPriorityMap() override;
    void updateParamValue(QString groupKey, QString paramName, double value) override;
    void updateParamValue(QString groupKey, QString paramName, int id, double value) override;
    void updateParamValue(QString groupKey, QString paramName, QString text) override;
    void setupImageIO(QVector<VXPImage *> inputs, QVector<VXPImage *> masks, QVector<VXPImage *> outputs) override;
    void setupImageIO(QVector<VXPImage *> inputs, QVector<VXPImage *> masks, QVector<VXPImage *> outputs,
                      VXROI roi) override;
    void setROI(VXROI roi) override;
    VXFilterInfo filterInfo() override;
    bool getFilterUI(QFrame *panel, QVBoxLayout *layout, int width) override;
    void updateUIGroups(QMap<QString, VXFilterParamGroup *> groups) override;
    QString getParamType(QString groupKey, QString paramName) override;
    void setProgressBar(VXProgress *progress) override;
    void setMaskQImage(QImage *image, QString name) override;
    void setHistogramQImage(QImage *image) override;
    int doFECommand(VXFilterEngineCustomCommand command, QVector<VXPImage *> inputs, QVector<VXPImage *> masks,
                    QVector<VXPImage *> outputs) override;
    void setFinal() override;
    void globalUndo(bool run) override;
    void setThumbnailMode(bool on) override;
    void setInteractiveMode(bool on) override;
    void setEnableDoFilter(bool on) override;
    bool isBusy() override;
    void resetUI() override;
    QPolygon getControlPoints() override;
    void setColorForPoint(QPoint point, uint rgb) override;
    void setEnableGroup(bool on) override;

    VXEffect *effect() const { return m_effect; }
    // The panel the module drives; until one is attached, a panel that shows nothing.
    VXFilterPanel *panel() const { return m_panel.get(); }
    void attachPanel(std::unique_ptr<VXFilterPanel> panel);
    VXScriptTimeLimit *scriptTimeLimit() const { return m_timeLimit; }
    // True while a script runs (set-up or run); requests that would start
    // another run or free the records then answer VXStatusNotReady.
    bool isRunning() const { return m_runDepth > 0; }
    QMap<QString, VXFilterParamCategory *> uiCategories();
    // The live parameter of the group an update or the panel names, by key or
    // by name; its key goes to foundKey. Null when there is none.
    VXFilterParamDetails *findParam(const QString &groupKey, const QString &paramName,
                                    QString *foundKey = nullptr) const;
    // What the panel asks of the effect object.
    QString paramKey(const QString &paramName) const;
    QString groupKey(const QString &groupName) const;
    QString translation(const QString &text) const;
    bool allowsTuning() const;
    float specialValue(const QString &name) const;
    void storeSpecialValue(const QString &name, float value);
    // The plug-in of the effect the script runs now; null when none serves it.
    VXEffectInterface *currentPlugin() const;

    // Plug-ins.
    VXEffectInterface *getPluginForEffect(QString effectId) const;
    // The plug-in's own parameter map for the effect; null when no plug-in serves it.
    QMap<QString, float> *effectDLLParams(QString effectId) const;
    void loadPlugins();
    // Tells every plug-in that applied a step that the run is over.
    void pluginEvent(int type);

    // Script files.
    int evaluateFilter(QFileInfo script);
    QString filterName() const;
    int priority() const;
    void loadFilters();

    // Runs and run state.
    // A VXFEState; updateFEState takes a VXFEEvent.
    int feState() const { return m_state; }
    void updateFEState(int event);
    int executeFilter();
    int doFilterFromHistory();
    void setupNextInput();
    void addFilter(QFileInfo script);
    void addToHistory();
    VXAppliedFilters &applied() { return m_applied; }
    QFileInfo currentFilter() const { return m_currentFilter; }
    // Shows the create-effect dialog modally; what it asks for is not kept.
    void execEffectWizard();

    // Images of the next run.
    QVector<VXPImage *> inputImages() const { return m_inputs; }
    // For the final run set up last: its last step may write straight into
    // the first input's planes, which saves an image-sized output and the
    // copy back. Only for a caller that would copy the result there anyway
    // and whose planes nobody uses once that run fails. Any new set-up of
    // the images takes it back.
    void allowResultIntoInput() { m_resultIntoInputAllowed = true; }
    // The outputs the last step of a final run writes, given the steps it reads.
    QVector<VXPImage *> finalOutputsFor(const QList<int> &inputSteps);
    // The last final run wrote its result into the first input's planes.
    bool resultWentIntoInput() const { return m_resultWentIntoInput; }
    QVector<VXPImage *> inputMasks();
    QVector<VXPImage *> outputImages() const { return m_outputs; }
    VXROI roi() const { return m_roi; }
    bool isInteractiveMode() const { return m_interactiveMode; }
    bool isThumbnailMode() const { return m_thumbnailMode; }
    void setNeedUpdateFlag();
    void clearNeedUpdateFlag();

    // Values.
    void clearCache();
    int centerX() const { return m_centerX; }
    int centerY() const { return m_centerY; }
    void setCenter(int x, int y);
    int focalPlaneValue() const { return m_focalPlane; }

    QString filtersDir() const { return m_filtersDir; }
    QString pluginDir() const { return m_pluginDir; }
    QString masksDir() const { return m_masksDir; }
    QString grainDir() const { return m_grainDir; }

    bool isEnableGroupSet() const { return m_enableGroup; }
    void forceOpen(QString name, bool open);
    QWidget *clientWidget() const { return m_clientWidget; }
    void loadTranslator();

    void filterDone(int status);
    void filterWidgetsUpdated();
    void filterWidgetsSignaled(int id, double value, QString group, QString param);
    void emitFilterGroupClicked(QString group, bool opened);
    void emitSelectCenter(QString group, QString param);
    void emitSelectColor();
    void emitSelectFilterItem(QString name);
    void emitFreeMask(int id);
    void userInfo(QString text);
    void handleProgressBar(int portion, int total);

signals:
    // The outermost script run has ended; requests held back meanwhile may go.
    void runFinished();
    void filterProcessingDone(int aErrorCode);
    void filterUIUpdated();
    void filterUISignaled(int aId, double aValue, QString aGroup, QString aParam);
    void filterGroupClicked(QString aGroup, bool aOpened);
    void selectCenter(QString aGroup, QString aParam);
    void updateProgressBar(int aPortion, int aTotal);
    void showUserInfo(QString aMessage);
    void loadLastUserSettings(QString aEffectName);
    void selectFilterItem(QString aEffectName);
    void freeMask(int aMaskId);
    void selectColor(QString aGroup, QString aParam);

private slots:
    void handleDelayTimer();

private:
    class RunScope;

    void createQtScriptObject();
    // Evaluates with the time limit; a script that runs out of time or throws
    // gets the script error report. Answers false then.
    bool evaluateChecked(const QString &program, const QFileInfo &script, QScriptValue *result = nullptr);
    // setupFilter inside a run of this module (history replay).
    int setupFilterNow(const QFileInfo &script);
    // The script step of a run: doFilter() with the effect's status.
    int runDoFilter();
    // One evaluation of "doFilter()", processing while it lasts when the module was ready.
    int runProcessing();
    // Shows the "QtScript" box for the uncaught exception of the last evaluation.
    void reportScriptError(const QFileInfo &script, const QScriptValue &error);
    void reportScriptError(const QFileInfo &script, const QString &text);
    void warnWhenNoFilters();
    // Marks the first input image changed and drops the cached step images.
    void invalidate();
    // The update family: finds the parameter, lets set change it and, unless
    // thumbnails are being rendered, lets show hand it to the panel under its key.
    void updateParam(const QString &groupKey, const QString &paramName,
                     const std::function<void(VXFilterParamDetails &)> &set,
                     const std::function<void(const QString &, const VXFilterParamDetails &)> &show);
    void updateChoice(const QString &groupKey, const QString &paramName, const QString &text);
    void updateColorValues(QString groupKey, QString paramName, QString text);
    void updateHSVColorValues(QString groupKey, QString paramName, QString text);
    // Colours keep their three components in min, max and value.
    void storeColorValues(const QString &groupKey, const QString &paramName, const std::array<double, 3> &color);
    void updateCenterPoint(QString groupKey, QString paramName, QString text);
    void updateFocalPlane(QString groupKey, QString paramName, QString text);
    void updateCurve(QString groupKey, QString paramName, QString text);

    VXEffectLoader *m_effectLoader = nullptr;
    VXFilterLoader *m_filterLoader = nullptr;
    VXEffect *m_effect = nullptr;
    std::unique_ptr<VXFilterPanel> m_panel;
    QScriptEngine m_engine;
    VXScriptTimeLimit *m_timeLimit = nullptr;
    int m_runDepth = 0;
    bool m_invalidateAfterRun = false;
    QScriptValue m_effectValue;
    QScriptValue m_lastEvaluation;
    QFileInfo m_currentFilter;
    QWidget *m_clientWidget;
    QVector<VXPImage *> m_inputs;
    QVector<VXPImage *> m_masks;
    QVector<VXPImage *> m_outputs;
    VXProgress *m_progress = nullptr;
    int (*m_progressCallback)(int, int, void *) = nullptr;
    void *m_progressContext = nullptr;
    QString m_filtersDir;
    QString m_pluginDir;
    QString m_masksDir;
    QString m_grainDir;
    VXFEState m_state = VXFEStateNoFilter;
    bool m_thumbnailMode = false;
    bool m_interactiveMode = false;
    bool m_enableDoFilter = true;
    bool m_enableGroup = true;
    int m_centerX = 0;
    int m_centerY = 0;
    int m_focalPlane = 0;
    VXAppliedFilters m_applied;
    QTimer *m_delayTimer = nullptr;
    QFileInfo m_selectedFilter;
    VXROI m_roi{1, 0, 0, 0, 0};
    bool m_resultIntoInputAllowed = false;
    bool m_resultWentIntoInput = false;
};
