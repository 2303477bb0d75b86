// The window's commands: the zoom controls, the more-options menu behind the
// MENU button and the menu bar. Each key has one owner: the buttons own
// Ctrl+Z and Ctrl+Shift+Z, the window's own key handling Ctrl+0 and Ctrl+1.
#include "window/VxMainWindow.h"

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

QAction *commandAction(const QString &text, QObject *parent, const QString &statusTip = QString())
{
    auto *action = new QAction(text, parent);
    if (!statusTip.isEmpty())
        action->setStatusTip(statusTip);
    return action;
}

} // namespace

void VxMainWindow::createZoomButtons()
{
    vxInitWindowResources();
    m_zoomMenu = new QMenu(this);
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
        connect(action, &QAction::triggered, this, step.slot);
        m_zoomMenu->addAction(action);
    }

    m_zoomToggleButton = new QToolButton(this);
    m_zoomToggleButton->setObjectName(QStringLiteral("zoomToggleButton"));
    m_zoomToggleButton->setFixedSize(20, 20);
    m_zoomToggleButton->setIcon(QIcon(QStringLiteral(":/images/icons/221Icons/BWIcons221_0000s_0009_magnifier_48.png")));
    m_zoomToggleButton->setIconSize(QSize(13, 13));
    m_zoomToggleButton->setToolTip(tr("Toggle Zoom In/Out"));
    connect(m_zoomToggleButton, &QToolButton::clicked, this, &VxMainWindow::toggleZoom);

    m_zoomOptionsButton = new QToolButton(this);
    m_zoomOptionsButton->setObjectName(QStringLiteral("zoomOptionsButton"));
    m_zoomOptionsButton->setFixedSize(50, 20);
    m_zoomOptionsButton->setToolTip(tr("Zoom Options"));
    m_zoomOptionsButton->setAutoRaise(true);
    m_zoomOptionsButton->setPopupMode(QToolButton::InstantPopup);
    m_zoomOptionsButton->setMenu(m_zoomMenu);
    m_zoomOptionsButton->setText(m_zoomText);

    m_zoomLayout = new QHBoxLayout;
    m_zoomLayout->setContentsMargins(0, 0, 10, 0);
    m_zoomLayout->addWidget(m_zoomToggleButton);
    m_zoomLayout->addSpacing(0);
    m_zoomLayout->addWidget(m_zoomOptionsButton);
}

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
        if (!command.text) {
            m_moreActions.append(nullptr);
            m_moreActions.append(QWhatsThis::createAction(this));
            continue;
        }
        QAction *action = commandAction(tr(command.text), this);
        connect(action, &QAction::triggered, this, command.slot);
        m_moreActions.append(action);
    }
}

void VxMainWindow::createMenu()
{
    m_moreMenu = new QMenu(this);
    for (QAction *action : qAsConst(m_moreActions)) {
        if (action)
            m_moreMenu->addAction(action);
        else
            m_moreMenu->addSeparator();
    }
}

void VxMainWindow::createMainActions()
{
    if (EditorMode == StandAloneMode) {
        m_openAct = commandAction(tr("&Open..."), this, tr("Open an existing image file"));
        m_openAct->setShortcut(QKeySequence::Open);
        connect(m_openAct, &QAction::triggered, this, &VxMainWindow::open);
        for (int i = 0; i < VxRecentFiles::kShown; ++i) {
            auto *recent = new QAction(this);
            recent->setVisible(false);
            connect(recent, &QAction::triggered, this, &VxMainWindow::openRecentFile);
            m_recentFileActions << recent;
        }
        m_saveAct = commandAction(tr("Save"), this, tr("Save the image file to disk"));
        m_saveAsAct = commandAction(tr("Save As..."), this, tr("Save the image under a new name"));
        m_saveAct->setEnabled(false);
        m_saveAsAct->setEnabled(false);
        connect(m_saveAct, &QAction::triggered, this, &VxMainWindow::save);
        connect(m_saveAsAct, &QAction::triggered, this, &VxMainWindow::saveAs);
        m_exitAct = commandAction(tr("E&xit"), this, tr("Exit the application"));
        m_exitAct->setShortcut(QKeySequence::Quit);
        connect(m_exitAct, &QAction::triggered, this, &VxMainWindow::exit);
    }

    const struct {
        QAction *VxMainWindow::*member;
        const char *text;
        const char *tip;
        void (VxMainWindow::*slot)();
    } help[] = {
        {&VxMainWindow::m_preferencesAct, QT_TR_NOOP("Preferences"), QT_TR_NOOP("Show the preferences dialog."),
         &VxMainWindow::doPreferences},
        {&VxMainWindow::m_aboutAct, QT_TR_NOOP("&About"), QT_TR_NOOP("Show the application's About box"),
         &VxMainWindow::doAbout},
        {&VxMainWindow::m_supportAct, QT_TR_NOOP("Product Support"), QT_TR_NOOP("Go to Product Support web page."),
         &VxMainWindow::goToSupportUrl},
        {&VxMainWindow::m_productAct, QT_TR_NOOP("Product Info"), QT_TR_NOOP("Go to Product Info web page."),
         &VxMainWindow::goToProductUrl},
        {&VxMainWindow::m_forumAct, QT_TR_NOOP("Forum"), QT_TR_NOOP("Go to Orvane Works online Forum."),
         &VxMainWindow::goToForumUrl},
        {&VxMainWindow::m_tutorialAct, QT_TR_NOOP("Tutorials"), QT_TR_NOOP("Go to product tutorial web page."),
         &VxMainWindow::goToTutorialUrl},
        {&VxMainWindow::m_userGuideAct, QT_TR_NOOP("User Guide"), QT_TR_NOOP("Go to product User Guide web page."),
         &VxMainWindow::getUserGuide},
        {&VxMainWindow::m_startupGuideAct, QT_TR_NOOP("&Startup Guide"), QT_TR_NOOP("Show Helpful Tips UI"),
         &VxMainWindow::forcedShowFirstTimeUI},
        {&VxMainWindow::m_zoomInAct, QT_TR_NOOP("Zoom In"), QT_TR_NOOP("Zoom In"), &VxMainWindow::zoomIn},
        {&VxMainWindow::m_zoomOutAct, QT_TR_NOOP("Zoom Out"), QT_TR_NOOP("Zoom Out"), &VxMainWindow::zoomOut},
        {&VxMainWindow::m_fitAct, QT_TR_NOOP("Fit On Screen"), QT_TR_NOOP("Zoom to fit in screen"),
         &VxMainWindow::zoomFit},
        {&VxMainWindow::m_actualPixelsAct, QT_TR_NOOP("Actual Pixels"), QT_TR_NOOP("Zoom to actual pixel size"),
         &VxMainWindow::zoom100},
    };
    for (const auto &entry : help) {
        QAction *action = commandAction(tr(entry.text), this, tr(entry.tip));
        connect(action, &QAction::triggered, this, entry.slot);
        this->*entry.member = action;
    }

    // Enabled by the undo history; the undo and redo buttons own Ctrl+Z and Ctrl+Shift+Z.
    m_undoAct = commandAction(tr("&Undo"), this, tr("Undo the last change"));
    m_undoAct->setIcon(QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0027_ic_action_goleft.png")));
    m_undoAct->setEnabled(false);
    connect(m_undoAct, &QAction::triggered, m_tools.get(), &VxWindowTools::undo);
    m_redoAct = commandAction(tr("&Redo"), this, tr("Redo the last change"));
    m_redoAct->setIcon(QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0026_ic_action_goright.png")));
    m_redoAct->setEnabled(false);
    connect(m_redoAct, &QAction::triggered, m_tools.get(), &VxWindowTools::redo);

    // Zoom in and out work from any window of the program; Ctrl+0 and
    // Ctrl+1 stay with the window's key handling.
    m_zoomInAct->setShortcut(QKeySequence::ZoomIn);
    m_zoomOutAct->setShortcut(QKeySequence::ZoomOut);
    for (QAction *view : {m_zoomInAct, m_zoomOutAct, m_fitAct, m_actualPixelsAct}) {
        view->setShortcutContext(Qt::ApplicationShortcut);
        view->setEnabled(EditorMode != StandAloneMode);
        connect(this, &VxMainWindow::imageLoaded, view, &QAction::setEnabled);
    }
}

void VxMainWindow::createMainMenus()
{
    QMenuBar *bar = menuBar();
    if (EditorMode == StandAloneMode) {
        m_fileMenu = bar->addMenu(tr("&File"));
        m_fileMenu->addAction(m_openAct);
        m_recentFilesMenu = m_fileMenu->addMenu(tr("&Recent Files"));
        for (QAction *recent : qAsConst(m_recentFileActions))
            m_recentFilesMenu->addAction(recent);
        m_fileMenu->addSeparator();
        m_fileMenu->addAction(m_saveAct);
        m_fileMenu->addAction(m_saveAsAct);
        m_fileMenu->addSeparator();
        m_fileMenu->addAction(m_exitAct);
    }
    m_editMenu = bar->addMenu(tr("&Edit"));
    m_editMenu->addAction(m_undoAct);
    m_editMenu->addAction(m_redoAct);
    m_viewMenu = bar->addMenu(tr("&View"));
    for (QAction *view : {m_zoomInAct, m_zoomOutAct, m_fitAct, m_actualPixelsAct})
        m_viewMenu->addAction(view);
    bar->addSeparator();
    m_helpMenu = bar->addMenu(tr("&Help"));
    m_helpMenu->addAction(m_preferencesAct);
    m_helpMenu->addSeparator();
    for (QAction *link : {m_productAct, m_userGuideAct, m_tutorialAct, m_supportAct, m_forumAct})
        m_helpMenu->addAction(link);
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(m_startupGuideAct);
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(m_aboutAct);
}

void VxMainWindow::disableFileCommands()
{
    // An editor run works on the one file it was given.
    for (QAction *action : {m_openAct, m_saveAct, m_saveAsAct, m_exitAct}) {
        if (action)
            action->setEnabled(false);
    }
    if (m_recentFilesMenu)
        m_recentFilesMenu->setEnabled(false);
}
