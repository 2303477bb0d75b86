/*
 * Builds the window's zoom buttons, actions and menus and carries out the commands behind them.
 * What it makes goes into the shared m_ui, while the signals lead to the views, the files, the
 * tools or back to this object. createActions has to run before createMenu, which reads its list,
 * and createMainActions before createMainMenus and disableFileCommands, which use its actions. The
 * file actions depend on the stand-alone mode, so the same mode test guards both their making and
 * their menu.
 */
#include "window/VxWindowCommands.h"

#include "app/VXFirstTimeUI.h"
#include "app/VXVendor.h"
#include "app/VxPreferencesDialog.h"
#include "app/VxTrace.h"
#include "app/VxUpdateManager.h"
#include "window/VxCommandsHost.h"
#include "window/VxFilesHost.h"
#include "window/VxMainWindowShared.h"
#include "window/VxRecentFiles.h"
#include "window/VxWindowFiles.h"
#include "window/VxWindowResources.h"
#include "window/VxWindowTools.h"
#include "window/VxWindowViews.h"
#include "window/VxWindowWidgets.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>
#include <QUrl>
#include <QWhatsThis>

#include <functional>

#include <vximaging.h>

using VxMainWindowShared::kProductName;

namespace {

// The name under which openVendorLink asks VXVendor for an address; the update check passes
// kProductName instead.
const char *const kLinkAppName = "OrvaneFacetra";

// Makes an action owned by parent and leaves connecting it to the caller. Both texts must arrive
// translated already, since no tr is called here.
QAction *commandAction(const QString &text, QObject *parent, const QString &statusTip = QString())
{
    auto *action = new QAction(text, parent);
    if (!statusTip.isEmpty())
        action->setStatusTip(statusTip);
    return action;
}

} // namespace

VxWindowCommands::VxWindowCommands(QWidget *window, VxCommandsHost *host, VxWindowWidgets &ui, VxWindowViews &views,
                                   VxWindowFiles &files, VxWindowTools &tools)
    : QObject(window)
    , m_window(window)
    , m_host(host)
    , m_ui(ui)
    , m_views(views)
    , m_files(files)
    , m_tools(tools)
{
}

VxWindowCommands::~VxWindowCommands() = default;

void VxWindowCommands::createZoomButtons()
{
    // Called before the first icon is built: a path starting with ":/" is looked up in the Qt
    // resources and gives an empty icon while its resource is not registered.
    vxInitWindowResources();
    m_ui.zoomMenu = new QMenu(m_window);
    // QT_TR_NOOP only marks a text for translation; the tr call in the loop looks it up. The row
    // order is the menu order, and each slot is a member of the views, not of this class.
    const struct {
        const char *text;
        void (VxWindowViews::*slot)();
    } steps[] = {
        {QT_TR_NOOP("400%"), &VxWindowViews::zoom400}, {QT_TR_NOOP("300%"), &VxWindowViews::zoom300},
        {QT_TR_NOOP("200%"), &VxWindowViews::zoom200}, {QT_TR_NOOP("100%"), &VxWindowViews::zoom100},
        {QT_TR_NOOP("Fit"), &VxWindowViews::zoomFit},  {QT_TR_NOOP("50%"), &VxWindowViews::zoom50},
    };
    for (const auto &step : steps) {
        QAction *action = commandAction(tr(step.text), m_window);
        connect(action, &QAction::triggered, &m_views, step.slot);
        m_ui.zoomMenu->addAction(action);
    }

    m_ui.zoomToggleButton = new QToolButton(m_window);
    m_ui.zoomToggleButton->setObjectName(QStringLiteral("zoomToggleButton"));
    m_ui.zoomToggleButton->setFixedSize(20, 20);
    m_ui.zoomToggleButton->setIcon(QIcon(QStringLiteral(":/images/icons/221Icons/BWIcons221_0000s_0009_magnifier_48.png")));
    m_ui.zoomToggleButton->setIconSize(QSize(13, 13));
    m_ui.zoomToggleButton->setToolTip(tr("Toggle Zoom In/Out"));
    connect(m_ui.zoomToggleButton, &QToolButton::clicked, &m_views, &VxWindowViews::toggleZoom);

    m_ui.zoomOptionsButton = new QToolButton(m_window);
    m_ui.zoomOptionsButton->setObjectName(QStringLiteral("zoomOptionsButton"));
    m_ui.zoomOptionsButton->setFixedSize(50, 20);
    m_ui.zoomOptionsButton->setToolTip(tr("Zoom Options"));
    m_ui.zoomOptionsButton->setAutoRaise(true);
    // With InstantPopup a press opens the menu at once, so the button needs no clicked connection
    // of its own.
    m_ui.zoomOptionsButton->setPopupMode(QToolButton::InstantPopup);
    m_ui.zoomOptionsButton->setMenu(m_ui.zoomMenu);
    // Taken once from the views; a later change of zoom has to set the button text again.
    m_ui.zoomOptionsButton->setText(m_views.zoomText());

    // The layout has no parent here. It must still be added to a widget or another layout, which
    // then owns it and places the two buttons.
    m_ui.zoomLayout = new QHBoxLayout;
    m_ui.zoomLayout->setContentsMargins(0, 0, 10, 0);
    m_ui.zoomLayout->addWidget(m_ui.zoomToggleButton);
    m_ui.zoomLayout->addSpacing(0);
    m_ui.zoomLayout->addWidget(m_ui.zoomOptionsButton);
}

// Fills moreActions in display order, with a null entry standing for a separator. createMenu turns
// the list into the menu, so a new command needs only a new row here.
void VxWindowCommands::createActions()
{
    const struct {
        const char *text;
        void (VxWindowCommands::*slot)();
    } commands[] = {
        {QT_TR_NOOP("Preferences..."), &VxWindowCommands::doPreferences},
        {QT_TR_NOOP("Check for Updates..."), &VxWindowCommands::checkForUpdate},
        {nullptr, nullptr}, // separator, then what's this
        {QT_TR_NOOP("Users Guide..."), &VxWindowCommands::getUserGuide},
        {QT_TR_NOOP("Tech Support..."), &VxWindowCommands::goToSupportUrl},
        {QT_TR_NOOP("Product Info..."), &VxWindowCommands::goToProductUrl},
        {QT_TR_NOOP("Gallery ..."), &VxWindowCommands::goToGalleryUrl},
        {QT_TR_NOOP("MyOrvane ..."), &VxWindowCommands::goToForumUrl},
        {QT_TR_NOOP("Tutorials ..."), &VxWindowCommands::goToTutorialUrl},
        {QT_TR_NOOP("About..."), &VxWindowCommands::doAbout},
        {QT_TR_NOOP("Startup Guide..."), &VxWindowCommands::forcedShowFirstTimeUI},
    };
    for (const auto &command : commands) {
        // The one row without text adds two entries, the null separator and Qt's own What's This
        // action. The eleven rows thus give twelve entries, with the separator at index 2 and the
        // Users Guide at index 4.
        if (!command.text) {
            m_ui.moreActions.append(nullptr);
            m_ui.moreActions.append(QWhatsThis::createAction(m_window));
            continue;
        }
        QAction *action = commandAction(tr(command.text), m_window);
        connect(action, &QAction::triggered, this, command.slot);
        m_ui.moreActions.append(action);
    }
}

void VxWindowCommands::createMenu()
{
    m_ui.moreMenu = new QMenu(m_window);
    // qAsConst keeps the loop from detaching the shared list, which would copy it.
    for (QAction *action : qAsConst(m_ui.moreActions)) {
        if (action)
            m_ui.moreMenu->addAction(action);
        else
            m_ui.moreMenu->addSeparator();
    }
}

// Makes the actions that createMainMenus arranges. The file actions come only in stand-alone mode,
// while the help, view, undo and redo actions are made in every mode.
void VxWindowCommands::createMainActions()
{
    if (m_host->editorMode() == VxFilesHost::StandAloneMode) {
        m_ui.openAct = commandAction(tr("&Open..."), m_window, tr("Open an existing image file"));
        m_ui.openAct->setShortcut(QKeySequence::Open);
        connect(m_ui.openAct, &QAction::triggered, &m_files, &VxWindowFiles::open);
        // A fixed set of kShown entries is made once, hidden and without text. An entry has to be
        // given its file and made visible before it is of use.
        for (int i = 0; i < VxRecentFiles::kShown; ++i) {
            auto *recent = new QAction(m_window);
            recent->setVisible(false);
            // The lambda keeps its own copy of the pointer, so that openRecentFile learns which
            // entry was chosen. With m_files as the context object, the connection ends when that
            // object is destroyed.
            connect(recent, &QAction::triggered, &m_files, [this, recent] { m_files.openRecentFile(recent); });
            m_ui.recentFileActions << recent;
        }
        m_ui.saveAct = commandAction(tr("Save"), m_window, tr("Save the image file to disk"));
        m_ui.saveAsAct = commandAction(tr("Save As..."), m_window, tr("Save the image under a new name"));
        m_ui.saveAct->setEnabled(false);
        m_ui.saveAsAct->setEnabled(false);
        connect(m_ui.saveAct, &QAction::triggered, &m_files, &VxWindowFiles::save);
        connect(m_ui.saveAsAct, &QAction::triggered, &m_files, &VxWindowFiles::saveAs);
        m_ui.exitAct = commandAction(tr("E&xit"), m_window, tr("Exit the application"));
        m_ui.exitAct->setShortcut(QKeySequence::Quit);
        connect(m_ui.exitAct, &QAction::triggered, &m_files, &VxWindowFiles::exit);
    }

    // Each row names the m_ui field that receives its action as a pointer to member, so one loop
    // can fill them all. The functions are std::function because some rows call this object and
    // others the views.
    const struct {
        QAction *VxWindowWidgets::*member;
        const char *text;
        const char *tip;
        std::function<void()> run;
    } help[] = {
        {&VxWindowWidgets::preferencesAct, QT_TR_NOOP("Preferences"), QT_TR_NOOP("Show the preferences dialog."),
         [this] { doPreferences(); }},
        {&VxWindowWidgets::aboutAct, QT_TR_NOOP("&About"), QT_TR_NOOP("Show the application's About box"),
         [this] { doAbout(); }},
        {&VxWindowWidgets::supportAct, QT_TR_NOOP("Product Support"), QT_TR_NOOP("Go to Product Support web page."),
         [this] { goToSupportUrl(); }},
        {&VxWindowWidgets::productAct, QT_TR_NOOP("Product Info"), QT_TR_NOOP("Go to Product Info web page."),
         [this] { goToProductUrl(); }},
        {&VxWindowWidgets::forumAct, QT_TR_NOOP("Forum"), QT_TR_NOOP("Go to Orvane Works online Forum."),
         [this] { goToForumUrl(); }},
        {&VxWindowWidgets::tutorialAct, QT_TR_NOOP("Tutorials"), QT_TR_NOOP("Go to product tutorial web page."),
         [this] { goToTutorialUrl(); }},
        {&VxWindowWidgets::userGuideAct, QT_TR_NOOP("User Guide"), QT_TR_NOOP("Go to product User Guide web page."),
         [this] { getUserGuide(); }},
        {&VxWindowWidgets::startupGuideAct, QT_TR_NOOP("&Startup Guide"), QT_TR_NOOP("Show Helpful Tips UI"),
         [this] { forcedShowFirstTimeUI(); }},
        {&VxWindowWidgets::zoomInAct, QT_TR_NOOP("Zoom In"), QT_TR_NOOP("Zoom In"), [this] { m_views.zoomIn(); }},
        {&VxWindowWidgets::zoomOutAct, QT_TR_NOOP("Zoom Out"), QT_TR_NOOP("Zoom Out"), [this] { m_views.zoomOut(); }},
        {&VxWindowWidgets::fitAct, QT_TR_NOOP("Fit On Screen"), QT_TR_NOOP("Zoom to fit in screen"),
         [this] { m_views.zoomFit(); }},
        {&VxWindowWidgets::actualPixelsAct, QT_TR_NOOP("Actual Pixels"), QT_TR_NOOP("Zoom to actual pixel size"),
         [this] { m_views.zoom100(); }},
    };
    for (const auto &entry : help) {
        QAction *action = commandAction(tr(entry.text), m_window, tr(entry.tip));
        // connect stores a copy of the function, so the connection outlives this local table.
        connect(action, &QAction::triggered, this, entry.run);
        m_ui.*entry.member = action;
    }

    // Enabled by the undo history; the undo and redo buttons own Ctrl+Z and Ctrl+Shift+Z.
    m_ui.undoAct = commandAction(tr("&Undo"), m_window, tr("Undo the last change"));
    m_ui.undoAct->setIcon(QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0027_ic_action_goleft.png")));
    m_ui.undoAct->setEnabled(false);
    connect(m_ui.undoAct, &QAction::triggered, &m_tools, &VxWindowTools::undo);
    m_ui.redoAct = commandAction(tr("&Redo"), m_window, tr("Redo the last change"));
    m_ui.redoAct->setIcon(QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0026_ic_action_goright.png")));
    m_ui.redoAct->setEnabled(false);
    connect(m_ui.redoAct, &QAction::triggered, &m_tools, &VxWindowTools::redo);

    // Zoom in and out work from any window of the program; Ctrl+0 and
    // Ctrl+1 stay with the window's key handling.
    m_ui.zoomInAct->setShortcut(QKeySequence::ZoomIn);
    m_ui.zoomOutAct->setShortcut(QKeySequence::ZoomOut);
    // These four actions come from the table above, so this must follow its loop.
    for (QAction *view : {m_ui.zoomInAct, m_ui.zoomOutAct, m_ui.fitAct, m_ui.actualPixelsAct}) {
        view->setShortcutContext(Qt::ApplicationShortcut);
        // In stand-alone mode the view actions start disabled and something else has to enable
        // them; in the other modes they work from the start.
        view->setEnabled(m_host->editorMode() != VxFilesHost::StandAloneMode);
    }
}

// Arranges the actions in the menu bar. A menu does not take ownership of an action, so the window
// stays its parent, and enabling or disabling the action shows in the menu without further work.
void VxWindowCommands::createMainMenus(QMenuBar *bar)
{
    // The same test as in createMainActions, because the file actions added here are made only in
    // that mode.
    if (m_host->editorMode() == VxFilesHost::StandAloneMode) {
        m_ui.fileMenu = bar->addMenu(tr("&File"));
        m_ui.fileMenu->addAction(m_ui.openAct);
        m_ui.recentFilesMenu = m_ui.fileMenu->addMenu(tr("&Recent Files"));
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
    m_ui.helpMenu->addAction(m_ui.preferencesAct);
    m_ui.helpMenu->addSeparator();
    for (QAction *link : {m_ui.productAct, m_ui.userGuideAct, m_ui.tutorialAct, m_ui.supportAct, m_ui.forumAct})
        m_ui.helpMenu->addAction(link);
    m_ui.helpMenu->addSeparator();
    m_ui.helpMenu->addAction(m_ui.startupGuideAct);
    m_ui.helpMenu->addSeparator();
    m_ui.helpMenu->addAction(m_ui.aboutAct);
}

void VxWindowCommands::disableFileCommands()
{
    // An editor run works on the one file it was given.
    for (QAction *action : {m_ui.openAct, m_ui.saveAct, m_ui.saveAsAct, m_ui.exitAct}) {
        // The null test covers the modes in which createMainActions makes no file actions.
        // Disabling an action also stops its shortcut, here those of Open and Exit.
        if (action)
            action->setEnabled(false);
    }
    if (m_ui.recentFilesMenu)
        m_ui.recentFilesMenu->setEnabled(false);
}

// Shows the tips by themselves only outside stand-alone mode and only if VXFirstTimeUI says so.
// The menu commands call forcedShowFirstTimeUI directly and pass neither test.
void VxWindowCommands::showFirstTimeUI()
{
    if (m_host->editorMode() == VxFilesHost::StandAloneMode)
        return;
    if (VXFirstTimeUI::showsAtStartup())
        forcedShowFirstTimeUI();
}

void VxWindowCommands::forcedShowFirstTimeUI()
{
    // The tips window lives on its own and frees itself once closed.
    auto *tips = new VXFirstTimeUI;
    tips->setAttribute(Qt::WA_DeleteOnClose);
    // show returns at once, so the window has to live on the heap; the preferences dialog can be a
    // local variable because exec returns only after it is closed.
    tips->show();
}

void VxWindowCommands::doPreferences()
{
    VxPreferencesDialog dialog;
    dialog.exec();
}

void VxWindowCommands::checkForUpdate()
{
    // Without an update manager the command does nothing.
    if (VxUpdateManager *manager = VxUpdateManager::instance())
        manager->checkForUpdate(QLatin1String(kProductName));
}

void VxWindowCommands::getUserGuide()
{
    // The guide's address comes from VXFirstTimeUI, not from the vendor lookup the other links
    // use. It is turned into text and parsed again so that TolerantMode can apply.
    QDesktopServices::openUrl(QUrl(VXFirstTimeUI::usersGuideUrl().toString(), QUrl::TolerantMode));
}

// Shared by the support, product, gallery, forum and tutorial commands. The type travels as a
// plain int and is cast back here, so it must be one of the VXVendorURLType values.
void VxWindowCommands::openVendorLink(int type)
{
    const QString address =
        VXVendor::instance()->getURL(m_vendorId, QLatin1String(kLinkAppName), VXVendorURLType(type));
    QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

void VxWindowCommands::goToSupportUrl()
{
    openVendorLink(SupportURL);
}

void VxWindowCommands::goToProductUrl()
{
    openVendorLink(ProductURL);
}

void VxWindowCommands::goToGalleryUrl()
{
    openVendorLink(GalleryURL);
}

void VxWindowCommands::goToForumUrl()
{
    // Both the "MyOrvane ..." entry and the "Forum" entry of the help menu end here, and both open
    // the account link.
    openVendorLink(MyAccountURL);
}

void VxWindowCommands::goToTutorialUrl()
{
    openVendorLink(TutorialsURL);
}

void VxWindowCommands::doAbout()
{
    // The version is put in after translation, so a translated text must keep its %1. It is the
    // version set on the application object, which has to be set before this box is shown.
    QMessageBox::about(m_window, tr("About Orvane Facetra 4"),
                       tr("<h3>Orvane Facetra 4</h3><p>Version %1</p>"
                          "<p>Turns photographs into painterly, cartoon, ink and sketch pictures.</p>"
                          "<p>Copyright Orvane Works. All rights reserved.</p>")
                           .arg(QCoreApplication::applicationVersion()));
}

void VxWindowCommands::doDumpTrace()
{
    // The text is copied into the trace and not cleared, so two dumps in a row can write the same
    // messages unless doClearTrace runs between them. A null text is written as an empty one.
    const char *text = getErrMsg();
    if (gVxTrace_p) {
        gVxTrace_p->put("VQ-MainWindow::doDumpTrace(), ImProc Trace", QString::fromUtf8(text ? text : ""));
        gVxTrace_p->reportError(1, tr("Image Proc Error"), tr("Image Proc Trace"));
    }
}

void VxWindowCommands::doClearTrace()
{
    // Separate from the dump: messages already copied into the trace stay there.
    clearErrMsg();
}
