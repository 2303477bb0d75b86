/*
 * Builds the main window's widgets and later changes their labels, enabled state and contents.
 * buildUi() stacks a three-pane splitter over a bottom bar and leaves the parts to the other
 * builders, which store what they make in m_ui for the rest of the class. Order matters:
 * m_preview, m_commands and m_tools must exist before buildUi() runs, and the widgets must exist
 * before actions and menus are attached to them. The remaining methods work on the finished
 * widgets, so they may only be called after buildUi().
 */
#include "window/VxMainWindow.h"

#include "image/MyImageData.h"
#include "presets/VxPresets.h"
#include "window/VxMainWindowShared.h"
#include "window/NavView.h"
#include "window/VxStyledButtons.h"
#include "window/VxWindowCommands.h"
#include "window/VxWindowTools.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace VxMainWindowShared;

namespace {

const char *const kVersion = "4.2.0";

} // namespace

// Takes the mode as an argument instead of reading EditorMode. Both values go in with one arg()
// call, so a percent sign in the product name can't be mistaken for a placeholder. With version
// 4.2.0 the title ends in "v4.2.0", and in HostMode in "v4.2.0 - Photoshop Plugin".
QString VxMainWindow::titleFor(int editorMode)
{
    QString title = QStringLiteral("%1 v%2").arg(QLatin1String(kProductName), QLatin1String(kVersion));
    if (editorMode == HostMode)
        title += QStringLiteral(" - Photoshop Plugin");
    return title;
}

// Meant to run once per window, before it is shown: a second call would make a second set of
// widgets, timers and connections, and the old ones would no longer be reachable through m_ui.
void VxMainWindow::buildUi()
{
    trace("VQ-MainWindow::setupUI()", "begin");
    resize(1280, 820);
    auto *central = new QWidget(this);

    m_ui.presetsFrame = new QFrame(central);
    m_ui.presetsFrame->setObjectName(QStringLiteral("presetsFrame"));
    m_ui.presetsFrame->setFrameStyle(QFrame::StyledPanel);
    m_ui.presetsFrame->setMinimumHeight(300);
    m_ui.presetsFrame->setMinimumWidth(200);
    m_ui.presetsFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_ui.presetsLayout = new QVBoxLayout(m_ui.presetsFrame);
    m_ui.presetsLayout->setContentsMargins(0, 0, 0, 0);
    m_ui.presetsLayout->addWidget(buildPresetsPanel(m_ui.presetsFrame));

    // Centre column: the header bar over the preview.
    auto *centre = new QFrame(central);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    centreLayout->setAlignment(Qt::AlignLeft);
    centreLayout->addWidget(buildHeaderBar(centre));
    auto *previewFrame = new QFrame(centre);
    previewFrame->setObjectName(QStringLiteral("previewFrame"));
    previewFrame->setFrameStyle(QFrame::StyledPanel);
    auto *previewLayout = new QVBoxLayout(previewFrame);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    // The preview object makes its own view widget; the window only supplies the frame around it
    // and the help text.
    QWidget *previewArea = m_preview->createPreviewArea(previewFrame);
    previewArea->setWhatsThis(tr("The Preview area displays the original and processed preview of the image. The view "
                                 "tabs offer multiple ways to view your image in the Preview area."));
    previewLayout->addWidget(previewArea);
    // Stretch 1 gives the preview all the height that the header bar, fixed at 31 pixels, leaves
    // over.
    centreLayout->addWidget(previewFrame, 1);

    m_ui.mainSplitter = new QSplitter(central);
    m_ui.mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    m_ui.mainSplitter->addWidget(m_ui.presetsFrame);
    m_ui.mainSplitter->addWidget(centre);
    m_ui.mainSplitter->addWidget(buildRightPanel(central));
    // The indexes follow the addWidget() order: 0 presets, 1 centre, 2 right panel. With factor 0
    // the presets pane keeps its width when the window grows. The right panel can't pass its
    // maximum of 262 pixels, so further width goes to the preview.
    m_ui.mainSplitter->setStretchFactor(0, 0);
    m_ui.mainSplitter->setStretchFactor(1, 1);
    m_ui.mainSplitter->setStretchFactor(2, 1);
    // Side panes may be dragged shut; the preview may not.
    m_ui.mainSplitter->setCollapsible(1, false);
    connect(m_ui.mainSplitter, &QSplitter::splitterMoved, this, &VxMainWindow::handleMainSplitter);

    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto *work = new QHBoxLayout;
    work->setSpacing(2);
    work->addWidget(m_ui.mainSplitter);
    // The splitter row takes the spare height, while the bottom bar has a fixed vertical policy
    // and keeps its own.
    outer->addLayout(work, 1);
    outer->addWidget(buildBottomBar(central));
    setCentralWidget(central);
    // Comes after the builders and before the code below, which reads the menu and the view
    // actions out of m_ui.
    m_commands->createActions();
    m_commands->createMenu();
    // Joins the button made by buildBottomBar() to a menu that didn't exist at that time, which is
    // why it isn't done there.
    m_ui.menuButton->setMenu(m_ui.moreMenu);
    m_commands->createMainActions();
    // The signal's bool goes straight into setEnabled(), so imageLoaded(true) turns these four
    // actions on and imageLoaded(false) turns them off.
    for (QAction *view : {m_ui.zoomInAct, m_ui.zoomOutAct, m_ui.fitAct, m_ui.actualPixelsAct})
        connect(this, &VxMainWindow::imageLoaded, view, &QAction::setEnabled);
    m_commands->createMainMenus(menuBar());

    setStyleSheet(QStringLiteral("QToolTip{ background-color: rgb(68,73,77);color: rgb(221,221,221);}"));
    if (EditorMode != StandAloneMode) {
        // CustomizeWindowHint drops the default title bar buttons and leaves just those listed, so
        // no close button is asked for. setWindowFlags() hides a window that is already visible,
        // one more reason to run this before it is shown.
        setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                       | Qt::WindowMaximizeButtonHint);
        // Replaces the stand-alone texts and keys that buildBottomBar() gave to OK and Cancel, so
        // it can't come before that call.
        setHandBackKeys();
    }
    setWindowTitle(titleFor(EditorMode));

    m_ui.resizeTimer = new QTimer(this);
    // Starting a single-shot timer that is still counting begins the wait again, so a quick series
    // of starts ends in one call of the handler.
    m_ui.resizeTimer->setSingleShot(true);
    connect(m_ui.resizeTimer, &QTimer::timeout, this, &VxMainWindow::handleResizeTimerEvent);
    m_ui.effectChoiceTimer = new QTimer(this);
    // Single-shot for the same reason: choices made in quick succession lead to one timeout, not
    // one for each.
    m_ui.effectChoiceTimer->setSingleShot(true);
    connect(m_ui.effectChoiceTimer, &QTimer::timeout, this, &VxMainWindow::handleFilterSelectedFromFETimer);
    trace("VQ-MainWindow::setupUI()", "end");
}

QFrame *VxMainWindow::buildHeaderBar(QWidget *parent)
{
    auto *header = new QFrame(parent);
    header->setObjectName(QStringLiteral("headerBar"));
    header->setFixedHeight(31);
    // The selector matches the object name set above. Renaming the frame would lose the gradient,
    // and a rule without the name would also colour frames placed inside it.
    header->setStyleSheet(QStringLiteral("QFrame#headerBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 rgb(84, 89, 94), stop:1 rgb(56, 60, 64)); }"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 0, 8, 0);

    m_ui.leftPanelButton = VxStyledButtons::make(header, VxStyledButtons::Thin, QSize(16, 21),
                                              tr("Show/hide left panel"));
    m_ui.leftPanelButton->setObjectName(QStringLiteral("leftPanelButton"));
    m_ui.leftPanelButton->setArrowType(Qt::LeftArrow);
    layout->addWidget(m_ui.leftPanelButton);
    connect(m_ui.leftPanelButton, &QToolButton::clicked, this, &VxMainWindow::moveLeftSplitter);

    auto *splitPair = new QHBoxLayout;
    splitPair->setSpacing(0);
    m_ui.unsplitButton = VxStyledButtons::make(header, VxStyledButtons::Unsplit, QSize(24, 21),
                                            tr("Switch from split screen preview \nback to one screen view."));
    m_ui.splitButton = VxStyledButtons::make(header, VxStyledButtons::Split, QSize(25, 21),
                                          tr("Split the preview to two side-by-side views."));
    // A button group is exclusive by default, so checking one of the two unchecks the other. The
    // ids, 0 for one view and 1 for split, are what doSplitView() receives.
    m_ui.splitButtons = new QButtonGroup(this);
    for (QToolButton *button : {m_ui.unsplitButton, m_ui.splitButton}) {
        button->setCheckable(true);
        // Lets eventFilter() see the button's events first. A button with the focus would
        // otherwise take Space as a click, where the window uses it to show the original and pan.
        button->installEventFilter(this);
        m_ui.splitButtons->addButton(button, button == m_ui.splitButton ? 1 : 0);
        splitPair->addWidget(button);
    }
    m_ui.unsplitButton->setText(QStringLiteral("\u25AD"));
    m_ui.splitButton->setText(QStringLiteral("\u25EB"));
    // Sets the starting state only. setChecked() doesn't emit a click, so doSplitView() isn't
    // called while the window is being built.
    m_ui.unsplitButton->setChecked(true);
    layout->addLayout(splitPair);

    // The view pair: ORIGINAL until the first processed preview, then PROCESSED.
    auto *viewPair = new QHBoxLayout;
    viewPair->setSpacing(0);
    viewPair->setAlignment(Qt::AlignLeft);
    QFont viewFont = QApplication::font();
    // Rounds the program's font to a whole point size and adds half a point: 8.25 becomes 8 and
    // then 8.5, and 9 becomes 9.5.
    viewFont.setPointSizeF(qRound(viewFont.pointSizeF()) + 0.5);
    m_ui.originalButton = new QToolButton(header);
    m_ui.originalButton->setText(tr("ORIGINAL"));
    m_ui.originalButton->setToolTip(tr("(2) Click to view Processed image."));
    m_ui.originalButton->setWhatsThis(tr("Displays the original image"));
    m_ui.originalButton->setShortcut(QKeySequence(tr("Ctrl+2")));
    m_ui.processedButton = new QToolButton(header);
    m_ui.processedButton->setObjectName(QStringLiteral("processedButton"));
    m_ui.processedButton->setText(tr("PROCESSED"));
    m_ui.processedButton->setToolTip(tr("(1) Click to view the Original image. \nHint: You may also use Spacebar or "
                                     "Click-and-Hold anywhere on the image"));
    m_ui.processedButton->setWhatsThis(tr("Displays the preview of the processed images"));
    m_ui.processedButton->setShortcut(QKeySequence(tr("Ctrl+1")));
    m_ui.processedButton->hide();
    m_ui.viewButtons = new QButtonGroup(this);
    for (QToolButton *button : {m_ui.originalButton, m_ui.processedButton}) {
        // At least the layout's width, wider when the font needs it: the whole text shows.
        button->setFixedHeight(21);
        button->setMinimumWidth(80);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setFont(viewFont);
        button->installEventFilter(this);
        // The ids are the view modes themselves, so previewButtonPressed() is handed OriginalView
        // or ProcessedView with no lookup.
        m_ui.viewButtons->addButton(button, button == m_ui.processedButton ? ProcessedView : OriginalView);
        viewPair->addWidget(button);
    }
    viewPair->addStretch();
    layout->addLayout(viewPair);
    // Reacts when the mouse button goes down, while the split pair below waits for the complete
    // click.
    connect(m_ui.viewButtons, &QButtonGroup::idPressed, this, &VxMainWindow::previewButtonPressed);
    connect(m_ui.splitButtons, &QButtonGroup::idClicked, this, &VxMainWindow::doSplitView);

    layout->addStretch();
    // Has to fill m_ui.zoomLayout before the next line uses it. It runs ahead of createActions(),
    // so it can't count on actions made there.
    m_commands->createZoomButtons();
    layout->addLayout(m_ui.zoomLayout);
    m_ui.backgroundButton = VxStyledButtons::make(header, VxStyledButtons::Tool, QSize(20, 20),
                                               tr("Change preview background color"));
    m_ui.backgroundButton->setText(QStringLiteral("\u25D0"));
    layout->addWidget(m_ui.backgroundButton);
    connect(m_ui.backgroundButton, &QToolButton::clicked, this, &VxMainWindow::changePhotoBG);
    m_ui.rightPanelButton = VxStyledButtons::make(header, VxStyledButtons::Thin, QSize(16, 21),
                                               tr("Show/hide right panel"));
    m_ui.rightPanelButton->setObjectName(QStringLiteral("rightPanelButton"));
    m_ui.rightPanelButton->setArrowType(Qt::RightArrow);
    layout->addWidget(m_ui.rightPanelButton);
    connect(m_ui.rightPanelButton, &QToolButton::clicked, this, &VxMainWindow::moveRightSplitter);
    return header;
}

// Makes the row under the splitter: the menu on the left, run progress in the middle, Cancel and
// OK on the right. The menu itself is attached later, in buildUi().
QFrame *VxMainWindow::buildBottomBar(QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setFrameStyle(QFrame::StyledPanel);
    bar->setMinimumWidth(640);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 3, 12, 3);

    m_ui.menuButton = VxStyledButtons::make(bar, VxStyledButtons::Ok, QSize(118, 28), tr("More options"));
    m_ui.menuButton->setObjectName(QStringLiteral("menuButton"));
    m_ui.menuButton->setText(tr("MENU") + QStringLiteral("..."));
    m_ui.menuButton->setShortcut(QKeySequence(tr("O")));
    // The menu opens as soon as the button is pressed, so the button needs no clicked connection
    // of its own.
    m_ui.menuButton->setPopupMode(QToolButton::InstantPopup);
    m_ui.okButton = VxStyledButtons::make(bar, VxStyledButtons::Ok, QSize(118, 28), QString());
    m_ui.okButton->setObjectName(QStringLiteral("okButton"));
    m_ui.cancelButton = VxStyledButtons::make(bar, VxStyledButtons::Ok, QSize(118, 28), QString());
    m_ui.cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // The stand-alone window saves and quits; the others hand back.
    m_ui.okButton->setText(tr("SAVE AS"));
    m_ui.okButton->setToolTip(tr("(Ctrl-S) Save the result to an image file."));
    m_ui.okButton->setShortcut(QKeySequence(tr("Ctrl+S")));
    m_ui.cancelButton->setText(tr("EXIT"));
    m_ui.cancelButton->setToolTip(tr("(Ctrl-Q) Quit the application."));
    for (QToolButton *button : {m_ui.menuButton, m_ui.okButton, m_ui.cancelButton}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->installEventFilter(this);
    }

    m_ui.progressBar = new QProgressBar(bar);
    m_ui.progressBar->setObjectName(QStringLiteral("progressBar"));
    m_ui.progressBar->setMinimumWidth(200);
    m_ui.progressBar->setTextVisible(false);
    // Never taller than the buttons: a bar that came and went with each run
    // would resize the preview above it and have it painted over whole, twice a run.
    m_ui.progressBar->setMaximumHeight(m_ui.okButton->height());
    m_ui.progressBar->hide();
    // Stops the run under way; the only control that works during a run.
    m_ui.stopRunButton = VxStyledButtons::make(bar, VxStyledButtons::Tool, QSize(20, 20), tr("(Esc) Stop processing"));
    m_ui.stopRunButton->setObjectName(QStringLiteral("stopRunButton"));
    m_ui.stopRunButton->setText(QStringLiteral("\u2715"));
    m_ui.stopRunButton->hide();
    m_ui.statusLabel = new QLabel(bar);
    m_ui.statusLabel->setObjectName(QStringLiteral("statusLabel"));

    layout->addWidget(m_ui.menuButton);
    // This stretch and the one after the status label share the free width, which keeps the
    // progress group between the menu button and the Cancel and OK pair.
    layout->addStretch();
    layout->addWidget(m_ui.progressBar);
    layout->addWidget(m_ui.stopRunButton);
    layout->addWidget(m_ui.statusLabel);
    layout->addStretch();
    layout->addWidget(m_ui.cancelButton);
    layout->addWidget(m_ui.okButton);

    // One connection serves all modes, because okClicked() looks at EditorMode when it is pressed.
    // A change of mode only has to replace text, tip and shortcut.
    connect(m_ui.okButton, &QToolButton::clicked, this, &VxMainWindow::okClicked);
    connect(m_ui.cancelButton, &QToolButton::clicked, this, &VxMainWindow::cancelClicked);
    connect(m_ui.stopRunButton, &QToolButton::clicked, this, &VxMainWindow::stopRun);
    return bar;
}

// Called from buildUi() and again from onEditorModeChanged(). It only sets properties, so
// repeating it does no harm. setShortcut() replaces the earlier key, so Ctrl+S and the stand-alone
// quit texts no longer belong to these buttons afterwards.
void VxMainWindow::setHandBackKeys()
{
    m_ui.okButton->setText(tr("OK"));
    m_ui.okButton->setToolTip(tr("(Ctrl-Enter) Close Orvane plug-in and apply the result."));
    m_ui.okButton->setShortcut(QKeySequence(tr("Ctrl+Return")));
    m_ui.cancelButton->setText(tr("CANCEL"));
    m_ui.cancelButton->setToolTip(tr("(Esc) Cancel Orvane plug-in and do not save changes."));
    m_ui.cancelButton->setShortcut(QKeySequence(tr("Esc")));
}

QFrame *VxMainWindow::buildRightPanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("rightPanel"));
    panel->setFrameStyle(QFrame::StyledPanel);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    panel->setMaximumWidth(262);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    m_ui.navigatorLayout = new QVBoxLayout;
    m_ui.navigatorLayout->setContentsMargins(0, 0, 0, 0);
    m_ui.navigatorLayout->setSpacing(0);
    // Made by the preview object, like the preview area; this panel is just its parent and gives
    // it a place.
    NavView *navigator = m_preview->createNavigator(panel);
    navigator->installEventFilter(this);
    m_ui.navigatorLayout->addWidget(navigator);
    layout->addLayout(m_ui.navigatorLayout);

    m_ui.parameterScrollArea = new QScrollArea(panel);
    m_ui.parameterScrollArea->setObjectName(QStringLiteral("parameterScrollArea"));
    m_ui.parameterScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll bar that is always there keeps the width for the controls the same, whether or not
    // an effect's panel is taller than the view.
    m_ui.parameterScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets the scroll area size parameterFrame to the view. Without it the frame would keep its
    // own size and not follow the panel's width.
    m_ui.parameterScrollArea->setWidgetResizable(true);
    m_ui.parameterScrollArea->setAlignment(Qt::AlignTop);
    m_ui.parameterScrollArea->setWhatsThis(
        tr("Displays the parameter controls that users can use to adjust the various effects."));
    m_ui.parameterFrame = new QFrame(m_ui.parameterScrollArea);
    m_ui.parameterFrame->setObjectName(QStringLiteral("parameterFrame"));
    m_ui.parameterFrame->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // The frame stays in the scroll area for good and has no layout yet; remakeParameterPanel()
    // puts one in and swaps it, along with the controls, later on.
    m_ui.parameterScrollArea->setWidget(m_ui.parameterFrame);
    layout->addWidget(m_ui.parameterScrollArea, 1);

    auto *toolRowLayout = new QHBoxLayout;
    toolRowLayout->setContentsMargins(0, 0, 0, 0);
    toolRowLayout->addWidget(buildToolRow(panel));
    layout->addLayout(toolRowLayout);
    return panel;
}

QFrame *VxMainWindow::buildToolRow(QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(QStringLiteral("toolRow"));
    row->setFixedSize(265, 31);
    row->setStyleSheet(QStringLiteral("QFrame#toolRow { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                      "stop:0 rgb(84, 89, 94), stop:1 rgb(56, 60, 64)); }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 3, 12, 3);

    m_ui.resetButton = VxStyledButtons::make(row, VxStyledButtons::Tab, QSize(73, 22),
                                          tr("Reset all parameters of all effects."));
    m_ui.resetButton->setText(tr("RESET"));
    m_ui.resetButton->setShortcut(QKeySequence(tr("Ctrl+Shift+R")));
    m_ui.randomButton = VxStyledButtons::make(row, VxStyledButtons::Tool, QSize(22, 22),
                                           tr("Apply randomly generated parameters to the image."));
    m_ui.randomButton->setIcon(VxStyledButtons::diceIcon());
    m_ui.randomButton->setIconSize(QSize(15, 15));
    m_ui.applyButton = VxStyledButtons::make(row, VxStyledButtons::Tab, QSize(73, 22),
                                          tr("(Ctrl-Alt-A) Permanently apply the effect to your image"));
    m_ui.applyButton->setObjectName(QStringLiteral("applyButton"));
    m_ui.applyButton->setText(tr("APPLY"));
    m_ui.applyButton->setShortcut(QKeySequence(tr("Ctrl+Alt+A")));
    m_ui.undoButton = VxStyledButtons::make(row, VxStyledButtons::Tool, QSize(22, 22), tr("(Ctrl-Z) Undo"));
    m_ui.undoButton->setIcon(QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0027_ic_action_goleft.png")));
    m_ui.undoButton->setIconSize(QSize(15, 15));
    m_ui.undoButton->setShortcut(QKeySequence(tr("Ctrl+Z")));
    m_ui.undoButton->setAutoRaise(true);
    m_ui.redoButton = VxStyledButtons::make(row, VxStyledButtons::Tool, QSize(22, 22), tr("(Ctrl-Shift-Z) Redo"));
    m_ui.redoButton->setIcon(QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0026_ic_action_goright.png")));
    m_ui.redoButton->setIconSize(QSize(15, 15));
    m_ui.redoButton->setShortcut(QKeySequence(tr("Ctrl+Shift+Z")));
    m_ui.redoButton->setAutoRaise(true);

    layout->addWidget(m_ui.undoButton);
    layout->addWidget(m_ui.redoButton);
    layout->addStretch();
    layout->addStretch();
    layout->addWidget(m_ui.randomButton);
    layout->addWidget(m_ui.applyButton);
    layout->addWidget(m_ui.resetButton);
    connect(m_ui.applyButton, &QToolButton::clicked, this, &VxMainWindow::doApplyEffect);
    // Undo and redo go straight to the tools object and not through a window slot, so m_tools must
    // be set before the row is built.
    connect(m_ui.undoButton, &QToolButton::clicked, m_tools.get(), &VxWindowTools::undo);
    connect(m_ui.redoButton, &QToolButton::clicked, m_tools.get(), &VxWindowTools::redo);
    connect(m_ui.resetButton, &QToolButton::clicked, this, &VxMainWindow::doResetAll);
    connect(m_ui.randomButton, &QToolButton::clicked, this, &VxMainWindow::doRandParams);
    return row;
}

// Changes just the widgets listed. MENU, CANCEL, APPLY, undo, redo and the random button keep the
// state they had. Disabling presetsFrame and parameterScrollArea also disables everything inside
// them.
void VxMainWindow::setEnableGUI(bool enable)
{
    // The list names its type because the entries are pointers to different widget classes, from
    // which no common type could be deduced.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_ui.presetsFrame, m_ui.okButton, m_ui.leftPanelButton, m_ui.rightPanelButton, m_ui.originalButton,
             m_ui.processedButton, m_ui.resetButton, m_ui.parameterScrollArea, m_ui.unsplitButton, m_ui.splitButton,
             m_ui.backgroundButton})
        widget->setEnabled(enable);
    // Three panes have two usable handles, 1 and 2; handle 0 is the hidden one at the edge.
    // Turning them off stops the panes from being dragged.
    for (int handle : {1, 2}) {
        if (QSplitterHandle *splitterHandle = m_ui.mainSplitter->handle(handle))
            splitterHandle->setEnabled(enable);
    }
}

// Throws away the effect's controls and leaves an empty frame for the next ones. Deleting the
// frame deletes its children at once, so pointers to old controls are dead afterwards, and a
// control inside the panel must not call this from its own signal. The first call relies on both
// pointers starting out null.
void VxMainWindow::remakeParameterPanel()
{
    delete m_ui.effectPanelFrame;
    delete m_ui.parameterLayout;
    m_ui.parameterLayout = new QVBoxLayout;
    m_ui.parameterLayout->setContentsMargins(0, 0, 0, 0);
    m_ui.parameterLayout->setSpacing(0);
    m_ui.parameterLayout->setAlignment(Qt::AlignTop);
    m_ui.effectPanelFrame = new QFrame(m_ui.parameterFrame);
    m_ui.effectPanelFrame->setFrameStyle(QFrame::StyledPanel);
    m_ui.parameterLayout->addWidget(m_ui.effectPanelFrame);
    // A widget that already has a layout refuses another, so this only works because the old one
    // was deleted above.
    m_ui.parameterFrame->setLayout(m_ui.parameterLayout);
}

// With show false the text changes but the label stays visible or hidden as it was; this method
// never hides it.
void VxMainWindow::updateStatusTip(const QString &text, bool show)
{
    // Starts from the program's default font on each call, so the size and italics are always the
    // same whatever the label had before.
    QFont font;
    font.setPointSize(12);
    font.setItalic(true);
    m_ui.statusLabel->setFont(font);
    m_ui.statusLabel->setText(text);
    if (show)
        m_ui.statusLabel->show();
}

void VxMainWindow::showUserInfo(QString text)
{
    updateStatusTip(text, true);
}
