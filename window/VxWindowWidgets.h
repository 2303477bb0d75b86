/*
 * Gathers the raw pointers through which window code reaches the built interface. The struct has
 * no behaviour of its own: each pointer starts null and each list empty until code that builds the
 * interface fills them in. VxWindowViews keeps a reference to it rather than a copy, so it sees
 * pointers that are set after its own construction. Nothing here is reset when a widget is
 * destroyed, so a pointer must not be used after its widget is gone.
 */
#pragma once

#include <QList>
#include <QVector>

// Forward declarations are enough for pointer members; code that calls through one includes that
// class's own header.
class NavView;
class QAction;
class QButtonGroup;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QTimer;
class QToolButton;
class QVBoxLayout;
class VxEffectList;
class VxPreviewArea;

// The main window's built widgets, actions and timers, as the window's
// layout and menus make them. Qt's parents own them; this only points.
struct VxWindowWidgets {
    // Preview views.
    VxPreviewArea *previewArea = nullptr;
    QGridLayout *previewGrid = nullptr;
    NavView *navView = nullptr;
    QToolButton *menuButton = nullptr;
    QToolButton *splitButton = nullptr;
    QToolButton *unsplitButton = nullptr;

    // Commands.
    QToolButton *zoomToggleButton = nullptr;
    QToolButton *zoomOptionsButton = nullptr;
    QMenu *zoomMenu = nullptr;
    QHBoxLayout *zoomLayout = nullptr;
    QMenu *moreMenu = nullptr;
    // Held by value, so before it is filled it is an empty list that can be looped over without a
    // null test.
    QVector<QAction *> moreActions;
    // One action can sit in several menus and buttons at once, so enabling or disabling it here
    // changes them all.
    QAction *openAct = nullptr;
    QAction *saveAct = nullptr;
    QAction *saveAsAct = nullptr;
    QAction *exitAct = nullptr;
    QAction *undoAct = nullptr;
    QAction *redoAct = nullptr;
    QAction *zoomInAct = nullptr;
    QAction *zoomOutAct = nullptr;
    QAction *fitAct = nullptr;
    QAction *actualPixelsAct = nullptr;
    QAction *preferencesAct = nullptr;
    QAction *aboutAct = nullptr;
    QAction *supportAct = nullptr;
    QAction *productAct = nullptr;
    QAction *forumAct = nullptr;
    QAction *tutorialAct = nullptr;
    QAction *userGuideAct = nullptr;
    QAction *startupGuideAct = nullptr;
    QMenu *fileMenu = nullptr;
    QMenu *recentFilesMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QList<QAction *> recentFileActions;

    // Panels and bars.
    VxEffectList *effectList = nullptr;
    QFrame *parameterFrame = nullptr;
    QFrame *effectPanelFrame = nullptr;
    QVBoxLayout *parameterLayout = nullptr;
    QScrollArea *parameterScrollArea = nullptr;
    QFrame *presetsFrame = nullptr;
    QVBoxLayout *presetsLayout = nullptr;
    QVBoxLayout *navigatorLayout = nullptr;
    QSplitter *mainSplitter = nullptr;
    QLabel *statusLabel = nullptr;
    QToolButton *originalButton = nullptr;
    QToolButton *processedButton = nullptr;
    // A button group is not a widget: it handles exclusive checking and button ids, while the
    // buttons keep their own parents.
    QButtonGroup *viewButtons = nullptr;
    QButtonGroup *splitButtons = nullptr;
    QToolButton *leftPanelButton = nullptr;
    QToolButton *rightPanelButton = nullptr;
    QToolButton *backgroundButton = nullptr;
    QToolButton *undoButton = nullptr;
    QToolButton *redoButton = nullptr;
    QToolButton *randomButton = nullptr;
    QToolButton *applyButton = nullptr;
    QToolButton *resetButton = nullptr;
    QToolButton *okButton = nullptr;
    QToolButton *cancelButton = nullptr;
    QToolButton *stopRunButton = nullptr;
    QProgressBar *progressBar = nullptr;
    QTimer *resizeTimer = nullptr;
    QTimer *effectChoiceTimer = nullptr;
    // Renders the loupe again shortly after a change of the settings.
    QTimer *loupeTimer = nullptr;
};
