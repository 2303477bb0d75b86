// The window's commands: the zoom controls, the more-options menu behind the
// MENU button and the menu bar. Each key has one owner: the buttons own
// Ctrl+Z and Ctrl+Shift+Z, the window's own key handling Ctrl+0 and Ctrl+1.
#include "window/VxMainWindow.h"

#include "window/VxRecentFiles.h"
#include "window/VxWindowResources.h"
#include "window/VxWindowTools.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QWhatsThis>

namespace {

// Builds one command for the tables and setup code below. The QObject parent owns the action, so
// no caller deletes it; the text must already be translated, and connecting the action is left to
// the caller. An empty status tip is not set at all.
QAction *commandAction(const QString &text, QObject *parent, const QString &statusTip = QString())
{
    auto *action = new QAction(text, parent);
    if (!statusTip.isEmpty())
        action->setStatusTip(statusTip);
    return action;
}

} // namespace

// Builds the zoom menu, the two buttons and the layout that holds them. m_preview must exist
// before this runs, since the options button takes its first label from it. The menu's actions are
// separate objects from those of the View menu, although "Fit" and "100%" end in the same slots as
// "Fit On Screen" and "Actual Pixels" there.
void VxMainWindow::createZoomButtons()
{
    vxInitWindowResources();
    m_ui.zoomMenu = new QMenu(this);
    // Row order is menu order. QT_TR_NOOP only marks a text for the translation tools; the lookup
    // itself is the tr() call in the loop, so a new row needs both.
    const struct {
        const char *text;
        void (VxMainWindow::*slot)();
    } steps[] = {
        {QT_TR_NOOP("400%"), &VxMainWindow::zoom400}, {QT_TR_NOOP("300%"), &VxMainWindow::zoom300},
        {QT_TR_NOOP("200%"), &VxMainWindow::zoom200}, {QT_TR_NOOP("100%"), &VxMainWindow::zoom100},
        {QT_TR_NOOP("Fit"), &VxMainWindow::zoomFit},  {QT_TR_NOOP("50%"), &VxMainWindow::zoom50},
    };
    for (const auto &step : steps) {
        QAction *action = commandAction(tr(step.text), this);
        // triggered carries a checked flag that the zoom slots do not take; Qt drops surplus
        // signal arguments. The first row thus gives an action "400%" that calls zoom400().
        connect(action, &QAction::triggered, this, step.slot);
        m_ui.zoomMenu->addAction(action);
    }

    m_ui.zoomToggleButton = new QToolButton(this);
    m_ui.zoomToggleButton->setObjectName(QStringLiteral("zoomToggleButton"));
    m_ui.zoomToggleButton->setFixedSize(20, 20);
    m_ui.zoomToggleButton->setIcon(QIcon(QStringLiteral(":/images/icons/221Icons/BWIcons221_0000s_0009_magnifier_48.png")));
    m_ui.zoomToggleButton->setIconSize(QSize(13, 13));
    m_ui.zoomToggleButton->setToolTip(tr("Toggle Zoom In/Out"));
    connect(m_ui.zoomToggleButton, &QToolButton::clicked, this, &VxMainWindow::toggleZoom);

    m_ui.zoomOptionsButton = new QToolButton(this);
    m_ui.zoomOptionsButton->setObjectName(QStringLiteral("zoomOptionsButton"));
    m_ui.zoomOptionsButton->setFixedSize(50, 20);
    m_ui.zoomOptionsButton->setToolTip(tr("Zoom Options"));
    m_ui.zoomOptionsButton->setAutoRaise(true);
    // With InstantPopup a press opens the menu straight away, so this button needs no clicked
    // connection of its own, unlike the toggle button above.
    m_ui.zoomOptionsButton->setPopupMode(QToolButton::InstantPopup);
    m_ui.zoomOptionsButton->setMenu(m_ui.zoomMenu);
    m_ui.zoomOptionsButton->setText(m_preview->zoomText());

    // The layout is made without a parent and belongs to nobody until it is put into another
    // layout or set on a widget. The buttons are children of the window in the meantime.
    m_ui.zoomLayout = new QHBoxLayout;
    m_ui.zoomLayout->setContentsMargins(0, 0, 10, 0);
    m_ui.zoomLayout->addWidget(m_ui.zoomToggleButton);
    m_ui.zoomLayout->addSpacing(0);
    m_ui.zoomLayout->addWidget(m_ui.zoomOptionsButton);
}

// Fills m_ui.moreActions in display order, with a null pointer standing for a separator. The
// eleven rows give twelve entries, because the null row adds both a separator and the What's This
// action. It must run before createMenu(), and a second run would append the whole list again.
void VxMainWindow::createActions()
{
    const struct {
        const char *text;
        void (VxMainWindow::*slot)();
    } commands[] = {
        {QT_TR_NOOP("Preferences..."), &VxMainWindow::doPreferences},
        {QT_TR_NOOP("Check for Updates..."), &VxMainWindow::checkForUpdate},
        {nullptr, nullptr}, // separator, then what's this
        {QT_TR_NOOP("Users Guide..."), &VxMainWindow::getUserGuide},
        {QT_TR_NOOP("Tech Support..."), &VxMainWindow::goToSupportUrl},
        {QT_TR_NOOP("Product Info..."), &VxMainWindow::goToProductUrl},
        {QT_TR_NOOP("Gallery ..."), &VxMainWindow::goToGalleryUrl},
        {QT_TR_NOOP("MyOrvane ..."), &VxMainWindow::goToForumUrl},
        {QT_TR_NOOP("Tutorials ..."), &VxMainWindow::goToTutorialUrl},
        {QT_TR_NOOP("About..."), &VxMainWindow::doAbout},
        {QT_TR_NOOP("Startup Guide..."), &VxMainWindow::forcedShowFirstTimeUI},
    };
    for (const auto &command : commands) {
        // The marker row has neither text nor slot, so it has to be dealt with before tr() and
        // connect() see it. The action from QWhatsThis switches to What's This mode by itself and
        // needs no connection.
        if (!command.text) {
            m_ui.moreActions.append(nullptr);
            m_ui.moreActions.append(QWhatsThis::createAction(this));
            continue;
        }
        QAction *action = commandAction(tr(command.text), this);
        connect(action, &QAction::triggered, this, command.slot);
        m_ui.moreActions.append(action);
    }
}

// Turns the list from createActions() into the pop-up menu. The menu only refers to the commands,
// which stay owned by the window; the separators are made by the menu itself.
void VxMainWindow::createMenu()
{
    m_ui.moreMenu = new QMenu(this);
    // qAsConst keeps the loop from detaching the Qt container, which would copy the list if its
    // data were shared.
    for (QAction *action : qAsConst(m_ui.moreActions)) {
        if (action)
            m_ui.moreMenu->addAction(action);
        else
            m_ui.moreMenu->addSeparator();
    }
}

// Creates the actions that createMainMenus() later places in the menu bar, so it must run first.
// m_tools must exist by then, because undo and redo are connected straight to it. The Open, Save,
// Save As, Exit and recent file actions are made in stand-alone mode only; code that touches them
// has to test the mode or the pointer.
void VxMainWindow::createMainActions()
{
    if (EditorMode == StandAloneMode) {
        m_ui.openAct = commandAction(tr("&Open..."), this, tr("Open an existing image file"));
        m_ui.openAct->setShortcut(QKeySequence::Open);
        connect(m_ui.openAct, &QAction::triggered, this, &VxMainWindow::open);
        // A fixed set of kShown entries is made once, hidden and without text. They share one slot
        // whose connection does not say which entry was chosen.
        for (int i = 0; i < VxRecentFiles::kShown; ++i) {
            auto *recent = new QAction(this);
            recent->setVisible(false);
            connect(recent, &QAction::triggered, this, &VxMainWindow::openRecentFile);
            m_ui.recentFileActions << recent;
        }
        m_ui.saveAct = commandAction(tr("Save"), this, tr("Save the image file to disk"));
        m_ui.saveAsAct = commandAction(tr("Save As..."), this, tr("Save the image under a new name"));
        // Both save commands start out disabled, so they cannot be triggered until other code
        // enables them.
        m_ui.saveAct->setEnabled(false);
        m_ui.saveAsAct->setEnabled(false);
        connect(m_ui.saveAct, &QAction::triggered, this, &VxMainWindow::save);
        connect(m_ui.saveAsAct, &QAction::triggered, this, &VxMainWindow::saveAs);
        m_ui.exitAct = commandAction(tr("E&xit"), this, tr("Exit the application"));
        m_ui.exitAct->setShortcut(QKeySequence::Quit);
        connect(m_ui.exitAct, &QAction::triggered, this, &VxMainWindow::exit);
    }

    // Each row names the m_ui field its action is stored in, through a pointer to member. Despite
    // the array's name it also holds the four zoom commands, whose shortcuts and enabling follow
    // further down; dropping one of those rows would leave that code without its action.
    const struct {
        QAction *VxWindowWidgets::*member;
        const char *text;
        const char *tip;
        void (VxMainWindow::*slot)();
    } help[] = {
        {&VxWindowWidgets::preferencesAct, QT_TR_NOOP("Preferences"), QT_TR_NOOP("Show the preferences dialog."),
         &VxMainWindow::doPreferences},
        {&VxWindowWidgets::aboutAct, QT_TR_NOOP("&About"), QT_TR_NOOP("Show the application's About box"),
         &VxMainWindow::doAbout},
        {&VxWindowWidgets::supportAct, QT_TR_NOOP("Product Support"), QT_TR_NOOP("Go to Product Support web page."),
         &VxMainWindow::goToSupportUrl},
        {&VxWindowWidgets::productAct, QT_TR_NOOP("Product Info"), QT_TR_NOOP("Go to Product Info web page."),
         &VxMainWindow::goToProductUrl},
        {&VxWindowWidgets::forumAct, QT_TR_NOOP("Forum"), QT_TR_NOOP("Go to Orvane Works online Forum."),
         &VxMainWindow::goToForumUrl},
        {&VxWindowWidgets::tutorialAct, QT_TR_NOOP("Tutorials"), QT_TR_NOOP("Go to product tutorial web page."),
         &VxMainWindow::goToTutorialUrl},
        {&VxWindowWidgets::userGuideAct, QT_TR_NOOP("User Guide"), QT_TR_NOOP("Go to product User Guide web page."),
         &VxMainWindow::getUserGuide},
        {&VxWindowWidgets::startupGuideAct, QT_TR_NOOP("&Startup Guide"), QT_TR_NOOP("Show Helpful Tips UI"),
         &VxMainWindow::forcedShowFirstTimeUI},
        {&VxWindowWidgets::zoomInAct, QT_TR_NOOP("Zoom In"), QT_TR_NOOP("Zoom In"), &VxMainWindow::zoomIn},
        {&VxWindowWidgets::zoomOutAct, QT_TR_NOOP("Zoom Out"), QT_TR_NOOP("Zoom Out"), &VxMainWindow::zoomOut},
        {&VxWindowWidgets::fitAct, QT_TR_NOOP("Fit On Screen"), QT_TR_NOOP("Zoom to fit in screen"),
         &VxMainWindow::zoomFit},
        {&VxWindowWidgets::actualPixelsAct, QT_TR_NOOP("Actual Pixels"), QT_TR_NOOP("Zoom to actual pixel size"),
         &VxMainWindow::zoom100},
    };
    for (const auto &entry : help) {
        QAction *action = commandAction(tr(entry.text), this, tr(entry.tip));
        connect(action, &QAction::triggered, this, entry.slot);
        // Member access binds tighter than the pointer-to-member operator, so this reads
        // entry.member first and then picks that field of m_ui. For the first row it sets
        // m_ui.preferencesAct.
        m_ui.*entry.member = action;
    }

    // Enabled by the undo history; the undo and redo buttons own Ctrl+Z and Ctrl+Shift+Z.
    m_ui.undoAct = commandAction(tr("&Undo"), this, tr("Undo the last change"));
    m_ui.undoAct->setIcon(QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0027_ic_action_goleft.png")));
    m_ui.undoAct->setEnabled(false);
    // The receiver is the tools object, not the window, so the connection ends when that object is
    // destroyed. A null m_tools here would leave the command without effect.
    connect(m_ui.undoAct, &QAction::triggered, m_tools.get(), &VxWindowTools::undo);
    m_ui.redoAct = commandAction(tr("&Redo"), this, tr("Redo the last change"));
    m_ui.redoAct->setIcon(QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0026_ic_action_goright.png")));
    m_ui.redoAct->setEnabled(false);
    connect(m_ui.redoAct, &QAction::triggered, m_tools.get(), &VxWindowTools::redo);

    // Zoom in and out work from any window of the program; Ctrl+0 and
    // Ctrl+1 stay with the window's key handling.
    m_ui.zoomInAct->setShortcut(QKeySequence::ZoomIn);
    // A QKeySequence built from a standard key takes only the platform's first binding for it;
    // further bindings for zooming are not covered by this action.
    m_ui.zoomOutAct->setShortcut(QKeySequence::ZoomOut);
    for (QAction *view : {m_ui.zoomInAct, m_ui.zoomOutAct, m_ui.fitAct, m_ui.actualPixelsAct}) {
        view->setShortcutContext(Qt::ApplicationShortcut);
        // In stand-alone mode the zoom commands wait for a picture; in the other modes they are
        // usable from the start. In both cases imageLoaded passes its argument on to setEnabled,
        // so a false value switches them off again.
        view->setEnabled(EditorMode != StandAloneMode);
        connect(this, &VxMainWindow::imageLoaded, view, &QAction::setEnabled);
    }
}

// Places the actions from createMainActions() in the menu bar; the order of the calls is the order
// on screen. The mode test for the File menu must match the one used there, or actions that were
// never made would be added.
void VxMainWindow::createMainMenus()
{
    QMenuBar *bar = menuBar();
    if (EditorMode == StandAloneMode) {
        m_ui.fileMenu = bar->addMenu(tr("&File"));
        m_ui.fileMenu->addAction(m_ui.openAct);
        m_ui.recentFilesMenu = m_ui.fileMenu->addMenu(tr("&Recent Files"));
        // All entries go in now, though still hidden; showing a recent file later means changing
        // its action, not the menu.
        for (QAction *recent : qAsConst(m_ui.recentFileActions))
            m_ui.recentFilesMenu->addAction(recent);
        m_ui.fileMenu->addSeparator();
        m_ui.fileMenu->addAction(m_ui.saveAct);
        m_ui.fileMenu->addAction(m_ui.saveAsAct);
        m_ui.fileMenu->addSeparator();
        m_ui.fileMenu->addAction(m_ui.exitAct);
    }
    m_ui.editMenu = bar->addMenu(tr("&Edit"));
    m_ui.editMenu->addAction(m_ui.undoAct);
    m_ui.editMenu->addAction(m_ui.redoAct);
    m_ui.viewMenu = bar->addMenu(tr("&View"));
    for (QAction *view : {m_ui.zoomInAct, m_ui.zoomOutAct, m_ui.fitAct, m_ui.actualPixelsAct})
        m_ui.viewMenu->addAction(view);
    bar->addSeparator();
    m_ui.helpMenu = bar->addMenu(tr("&Help"));
    // On macOS Qt by default recognises texts such as Preferences, About and Exit and moves those
    // actions to the application menu, so they may not appear where they are added here.
    m_ui.helpMenu->addAction(m_ui.preferencesAct);
    m_ui.helpMenu->addSeparator();
    for (QAction *link : {m_ui.productAct, m_ui.userGuideAct, m_ui.tutorialAct, m_ui.supportAct, m_ui.forumAct})
        m_ui.helpMenu->addAction(link);
    m_ui.helpMenu->addSeparator();
    m_ui.helpMenu->addAction(m_ui.startupGuideAct);
    m_ui.helpMenu->addSeparator();
    m_ui.helpMenu->addAction(m_ui.aboutAct);
}

// Call it after createMainMenus(): it acts on what exists at that moment, so an earlier call would
// miss the recent files submenu. Disabling an action also stops its shortcut. Nothing here keeps
// other code from enabling the commands again.
void VxMainWindow::disableFileCommands()
{
    // An editor run works on the one file it was given.
    for (QAction *action : {m_ui.openAct, m_ui.saveAct, m_ui.saveAsAct, m_ui.exitAct}) {
        // These actions are made in stand-alone mode only, hence the test.
        if (action)
            action->setEnabled(false);
    }
    if (m_ui.recentFilesMenu)
        m_ui.recentFilesMenu->setEnabled(false);
}
