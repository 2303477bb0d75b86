#pragma once

#include "app/VxProgressTarget.h"
#include "engine/VXFilterParamGroup.h"
#include "engine/VXProgress.h"
#include "handover/piParam.h"
#include "image/VxDocumentOwner.h"
#include "window/VxPresetThumbRenderer.h"
#include "window/VxCommandsHost.h"
#include "window/VxFilesHost.h"
#include "window/VxHandBackHost.h"
#include "window/VxRunHost.h"
#include "window/VxThumbWindow.h"
#include "window/VxToolsWindow.h"
#include "window/VxWindowViews.h"
#include "window/VxWindowWidgets.h"
#include "presets/VxPresetsHost.h"

#include <QFileInfo>
#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class MyImageData;
class QAction;
class QButtonGroup;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QListWidgetItem;
class QMenu;
class QProgressBar;
class QProgressDialog;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolButton;
class QVBoxLayout;
class VXFiltersAndEffectsModule;
class VXQuickLookWidget;
class VXModuleLookRenderer;
class VXPresetColorData;
class VXPresetPreviewWidget;
class VxEditorImage;
class NavView;
class VxEffectList;
class VxImage;
class VxPresets;
class VxPresetOwner;
class VxPreviewArea;
class VxQuickLookPresets;
class VxUnattendedBoxCloser;
class VxWindowDelegate;
class VxWindowTools;
class VxWindowCommands;
class VxWindowFiles;
class VxWindowHandBack;
class VxWindowRuns;

// The main window: shows the photograph and its processed preview, runs the
// selected effect through the effect module and hands the result back, to
// the host through its planes or to the file it was opened from.
class VxMainWindow : public QMainWindow,
                     public VxDocumentOwner,
                     public VxProgressTarget,
                     public VxPresetsHost,
                     private VxRunHost,
                     private VxToolsWindow,
                     private VxFilesHost,
                     private VxCommandsHost,
                     private VxHandBackHost,
                     private VxThumbWindow {
    Q_OBJECT

public:
    enum EditorModes {
        StandAloneMode = VxFilesHost::StandAloneMode,
        HostMode = VxFilesHost::HostMode,
        ExternalEditorMode = VxFilesHost::ExternalEditorMode
    };
    using ViewModes = VxWindowViews::ViewModes;
    static constexpr ViewModes OriginalView = VxWindowViews::OriginalView;
    static constexpr ViewModes ProcessedView = VxWindowViews::ProcessedView;
    // Edge length of the square preset previews.
    static constexpr int kPreviewSize = 500;
    static constexpr int kPresetsPanelWidth = 270;
    // How long a module-chosen effect waits before its panel is built.
    static constexpr int kEffectChoiceMs = 300;
    // Status tips of an effect selection: whether it needs a depth map, and whether one was computed.
    enum EffectTip { kTipMapNeeded = 0, kTipMapUsed = 1, kTipMapIgnored = 2, kTipNone = 3 };
    // Exchanged preset: group name -> parameter name -> value text.
    using PresetMap = QMap<QString, QMap<QString, QString>>;

    // Stand-alone: no image; refuses to run on its own after 1000 ms unless
    // the editor mode has changed by then.
    explicit VxMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Over the host's three planes (not copied); params is copied.
    VxMainWindow(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes, int width,
                 int height, int sampleMode, const piParam *params, bool noWindow, QWidget *parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~VxMainWindow() override;

    // 0 stand-alone, 1 host hand-back, 2 external editor.
    int EditorMode = StandAloneMode;
    // -1 not finished or final run failed, 0 handed back, 1 cancelled or refused.
    int errorCode = -1;

    // Where plug-ins and resources are looked for; empty means next to the
    // executable (plug-ins) and its "../Resources" (scripts, masks, grain).
    static void setFolders(const QString &pluginDir, const QString &resourcesDir);
    static QString pluginsPath();
    static QString DirectoryPathOf(const QString &name);
    // "Orvane Facetra 4 v4.2.0", with " - Photoshop Plugin" for the host's window.
    static QString titleFor(int editorMode);

    const piParam &currentParams() const override { return m_piParam; }
    MyImageData *imageData() const override { return m_imageData.get(); }
    VXFiltersAndEffectsModule *module() const override { return m_module.get(); }
    QString currentEffectName() const override { return m_currentEffectName; }
    const PresetMap &exchangedPreset() const { return m_presetMap; }
    bool isNoWindow() const override { return m_noWindow; }
    bool isReady() const { return m_ready; }
    // True once the second set-up step has opened the default groups: the
    // window's settings are its own from then on.
    bool startedUp() const { return m_startedUp; }
    int viewMode() const { return m_preview->viewMode(); }
    // With a split, the view that shows the processed image gets the output.
    QImage *getViewImagePtr() const;
    VxImage *getImageViewPtr() const;
    QImage *repaintProcessedView(const QRect &imageRect) override;
    void previewInView(const QImage &preview, const QRect &imageRect) override;
    QFileInfo currentEffectFile() const override { return m_currentEffectFile; }
    int previewSize() const override { return kPreviewSize; }
    // Loads the preset's values into the module; the window's own record stays.
    void reReadPresetAndUpdateFEParams(VxPreviewPreset *preset) override;

    bool openImage(const QString &path);
    // Set by every change of the picture's settings since it was loaded or saved.
    bool hasUnsavedChanges() const;
    QStringList recentFiles() const;
    // Asks about unsaved changes before they would be lost; false keeps them.
    bool okToOpen();
    bool okToClose();
    void readPreset(QString xml);
    void setDefaultParams();
    // 0 host run without a window, 1 window shown, 3 exchanged preset.
    bool doPreProcessing(int mode);
    void okForGlimmora();
    // The whole image through the current effect into the planes: 1, or -6
    // with the planes unchanged.
    int procWholeImage(bool dropPreview) override;
    // Points the document at the private copy of the host's planes, made now if need be.
    void useWorkingPlanes();
    // The record from the module's current parameters (zero-filled first).
    void saveCurrentSettings() override;
    void updateFEWithParams() override;
    // Copies the 976 bytes of params into the window's record.
    void initWithParameters(const piParam *params);

    // Where the presets panel and the navigator plug into the layout.
    QVBoxLayout *presetsLayout() const { return m_ui.presetsLayout; }
    QVBoxLayout *navigatorLayout() const { return m_ui.navigatorLayout; }
    // Where the zoom controls go in the header, between the stretch and the background button.
    QHBoxLayout *zoomLayout() const { return m_ui.zoomLayout; }

    void doProgressProc(long done, long total) override;
    bool doProgressDlgProc(long done, long total, bool close) override;

    // Preview views: canvas 0 always, canvas 1 while split; null before an image.
    VxImage *canvas(int index) const;
    NavView *navigator() const { return m_ui.navView; }
    // The mask and brush tools, the picks and the undo history.
    VxWindowTools *tools() const { return m_tools.get(); }
    int viewCount() const { return m_preview->viewCount(); }
    double zoom() const;
    QString zoomText() const { return m_preview->zoomText(); }
    QToolButton *zoomOptionsButton() const { return m_ui.zoomOptionsButton; }
    QMenu *moreOptionsMenu() const { return m_ui.moreMenu; }
    int brushSize() const { return m_preview->brushSize(); }
    int mouseMode() const { return m_preview->mouseMode(); }
    bool isLoupeMode() const { return m_preview->isLoupeMode(); }
    bool spaceHeld() const { return m_spaceHeld; }
    bool spaceKey(bool pressed);
    // 10 to 1000; the tool's slider and every canvas's brush follow.
    void setBrushSize(int size);
    void handleKeyPressEvent(QKeyEvent *event);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The presets panel that the quick look shows and applies through; not owned.
    void setQuickLookPresets(VxQuickLookPresets *panel) { m_quickLookPresets = panel; }
    VXQuickLookWidget *quickLook() const;
    // Renders presets on the current image for their thumbnails.
    VxPresetOwner *presetOwner();
    // The presets panel's window (VxMainWindowPresets.cpp).
    VxPresets *presetsPanel() const { return m_presets; }
    VXPresetPreviewWidget *presetPreview() const { return m_presetPreview; }
    bool okToHover() const override;
    bool okToClick() const override { return m_ready; }
    void applyPreset(PresetItem *item) override;
    void applySnapshot(PresetItem *item) override;
    QImage procPresetThumbView(PresetItem *item) override;
    // Hover previews render on the thumbnail threads too.
    std::unique_ptr<VxThumbQueue> newThumbQueue() override;
    void prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination) override;
    bool showsWindow() const override;
    QMap<QString, VXFilterParamGroup *> feParams() override;
    void setSpaceEnabled(bool enabled) override { m_spaceEnabled = enabled; }
    bool spaceEnabled() const { return m_spaceEnabled; }
    void setVGmColorHist(const QString &xml, const QString &colourModel, bool show) override;

signals:
    void modeChange(QRect &rect, int mode);
    void editorModeChanged(int mode);
    void devicePixelRatioChanged(float ratio);
    void windowClosed(bool ok);
    void imageLoaded(bool loaded);

public slots:
    void exitStandAlone();
    void okClicked();
    void cancelClicked() override;
    void hidePresetPreview() override;
    // Shows the hovered preset's picture and name beside the presets panel.
    void previewPreset(QString name, int, QPixmap picture);
    void onEditorModeChanged(int mode);
    void onImageLoaded(bool loaded);
    void open();
    void openRecentFile();
    // A file dropped on the preview.
    void openDroppedFile(const QString &path);
    // Over the opened file, once the user agreed; true when written.
    bool save();
    // Under a new name with its format's options; true when written.
    bool saveAs();
    void exit();
    void setUnsavedChanges() override;
    int callDoFilter() override;
    void filterItemSelected(QListWidgetItem *item) override;
    void onSelectFilterItem(QString effectName);
    void updateProgressBar(int done, int total);
    void showUserInfo(QString text) override;
    void updateView(QRect &rect);
    void onFilterDone();

    // Preview views.
    void showOriginal();
    void showProcessed();
    void previewButtonPressed(int id);
    void doDisplayOriginal(bool pressed);
    void doModeChanged(QRect &rect);
    void viewRectChanged(const QRect &rect, int dec, int id);
    void doViewChanged();
    void zoomIn();
    void zoomOut();
    void zoom400();
    void zoom300();
    void zoom200();
    void zoom100();
    void zoom50();
    void zoomFit();
    void toggleZoom();
    void zoomChanged();
    void doSplitView(int id);
    void updateSplitButtons(int id);
    void setLoupeAt(const QPoint &point, bool reread);
    void enterLoupeMode();
    void exitLoupeMode();
    void handeTabSelection(int index);
    void redoLoupe();
    void changePhotoBG();
    // Side panes: each command hides its pane when shown and shows it when hidden.
    void moveLeftSplitter();
    void moveRightSplitter();
    void handleMainSplitter(int pos, int index);

    // Help, preferences and the product's web pages.
    void showFirstTimeUI();
    void forcedShowFirstTimeUI();
    void doPreferences();
    void checkForUpdate();
    void getUserGuide();
    void goToSupportUrl();
    void goToProductUrl();
    void goToGalleryUrl();
    void goToForumUrl();
    void goToTutorialUrl();
    void doAbout();
    void doDumpTrace();
    void doClearTrace();
    void setEnableGUI(bool enable);
    void filterItemSelectedFromFE(QListWidgetItem *item);
    void handleFilterSelectedFromFETimer();
    void doApplyEffect();
    void stopRun();
    void handleQuickLook(QString collection);
    void doQuickLook();
    void handlePresetClicked(int presetId, QString workflow, QString collection);
    void handleQuicklookClosed();
    // RESET: every parameter to its default and every mask cleared; an undo step.
    void doResetAll();
    // The dice: random values for the sliders, run and shown; an undo step.
    void doRandParams();

protected:
    // The user's presets root, "Presets" in the application's data folder;
    // empty until an image is loaded.
    void setPresetsFolder();
    QString presetsFolder() const { return m_presetsFolder; }
    // Installs the shipped presets on the first start of a build; raises
    // "Cannot create local app data folder!" when the presets root cannot be made.
    void copyInstalledPresets();

    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // True for a key of the window's own handling sent to a widget inside it.
    bool takesKey(const QObject *receiver, const QKeyEvent &key) const;

private slots:
    void handleResizeTimerEvent();
    // The document has computed a mask: effects that need a depth map find one.
    void onMaskComputed(int status);

private:
    // The collaborators that do the window's work, before anything else.
    void createRoles();
    void buildUi();
    VxPresets *buildPresetsPanel(QWidget *parent);
    // Once, when the first image is ready: collections, database and tiles.
    void loadPresetsPanel();
    void initPresetPreview();
    void showPresetPreview();
    // Runs the effect with the record from the defaults up, shows the result.
    void applyRecord(const piParam &record);
    QFrame *buildHeaderBar(QWidget *parent);
    QFrame *buildBottomBar(QWidget *parent);
    QFrame *buildRightPanel(QWidget *parent);
    QFrame *buildToolRow(QWidget *parent);
    void setHandBackKeys();
    void init();
    void init2();
    void readSettings();
    void writeSettings();
    // A fresh frame and layout for the next effect's parameter panel.
    void setupFilterEngine();
    void setupConnections();
    void initOnImageLoaded();
    void setImageData(int width, int height, unsigned char **planes, int rowBytes, int sampleMode);
    void handBack(const char *doFilterLabel, const char *appliedLabel, const char *traceLabel);
    // VxHandBackHost (VxMainWindowHandBack.cpp)
    bool effectApplied() const override { return m_applied; }
    bool windowShown() const override { return isVisible(); }
    void beginFinalApply() override { m_finalApply = true; }
    int handBackStatus() const override { return errorCode; }
    void setHandBackStatus(int code) override { errorCode = code; }
    void closeHandedBack() override;
    void saveToLr();
    // VxViewHost (VxMainWindowViews.cpp)
    MyImageData *viewDocument() const override;
    VXFiltersAndEffectsModule *viewModule() const override { return m_module.get(); }
    bool viewsReady() const override { return m_ready; }
    bool finalApplyRunning() const override { return m_finalApply; }
    QSize viewImageSize() const override;
    void changeDocumentMode(QRect &rect, int mode) override;
    // The status tip of an effect selection, by its number (kTip...).
    void provideTip(int tip);
    void remakeParameterPanel();
    // The current effect's file from its name, set up in the module.
    void setupCurrentEffect();
    void updateStatusTip(const QString &text, bool show) override;
    void clearSettingsSnapshot();
    // No one watches this run: no progress, and boxes are closed unanswered.
    void setUnattended();
    // VxFilesHost (VxMainWindowFiles.cpp)
    int editorMode() const override { return EditorMode; }
    MyImageData *filesDocument() const override { return m_imageData.get(); }
    bool effectReady() const override { return bool(m_module); }
    void dropDocument() override;
    void takeLoadedImage() override;
    // VxRunHost
    bool runUnderWay() const override;
    VXFiltersAndEffectsModule *runModule() const override { return m_module.get(); }
    bool progressMayPump() const override;
    // Closes the quick look when it is on show; false when it is not.
    bool closeVisibleQuickLook();

    VxWindowDelegate *m_delegate;
    piParam m_piParam;
    bool m_noWindow = false;
    bool m_startedUp = false;
    VxWindowWidgets m_ui;
    std::unique_ptr<VxWindowTools> m_tools;
    std::unique_ptr<VxWindowRuns> m_runs;
    std::unique_ptr<VxWindowViews> m_preview;
    std::unique_ptr<VxWindowFiles> m_files;
    std::unique_ptr<VxWindowCommands> m_commands;
    std::unique_ptr<VxWindowHandBack> m_handBack;
    bool m_processingEnabled = false;
    bool m_ready = false;
    bool m_applied = false;
    bool m_finalApply = false;
    bool m_firstImage = false;
    // A mask has been computed for the picture in the document.
    bool m_maskPresent = false;

    std::unique_ptr<VxUnattendedBoxCloser> m_boxCloser;
    std::unique_ptr<MyImageData> m_imageData;
    std::unique_ptr<VXFiltersAndEffectsModule> m_module;
    VXProgress m_progress;

    int m_width = 0;
    int m_height = 0;
    QString m_presetsFolder;

    QString m_currentEffectName;
    QFileInfo m_currentEffectFile;
    QMap<QString, QFileInfo> m_filterMap;
    QMap<QString, VXFilterParamGroup *> m_groupMap;
    // Copies of the module's groups taken for the record; this window's.
    QMap<QString, VXFilterParamGroup *> m_settingsSnapshot;
    PresetMap m_presetMap;

    bool m_spaceEnabled = true;
    bool m_spaceHeld = false;


    VxPresetThumbRenderer m_thumbRenderer{this, this};
    VxQuickLookPresets *m_quickLookPresets = nullptr;
    QPointer<VXQuickLookWidget> m_quickLook;
    QString m_lastQuickLookCollection;
    VxPresets *m_presets = nullptr;
    VXPresetPreviewWidget *m_presetPreview = nullptr;
    bool m_presetsLoaded = false;
    std::unique_ptr<VXModuleLookRenderer> m_lookRenderer;
    std::unique_ptr<VXPresetColorData> m_colorData;
};
