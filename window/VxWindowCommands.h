#pragma once

#include <QObject>

class QMenuBar;
class QWidget;
class VxCommandsHost;
class VxWindowFiles;
class VxWindowTools;
class VxWindowViews;
struct VxWindowWidgets;

// The window's commands: the zoom controls, the more-options menu behind
// the MENU button, the menu bar, and the commands that lead out of the
// editing work (first-run tips, preferences, the update check, the
// product's web pages, the about box, the trace). Each key has one owner:
// the buttons own Ctrl+Z and Ctrl+Shift+Z, the window's own key handling
// Ctrl+0 and Ctrl+1. Pages open through QDesktopServices, whose handler
// for a scheme can be replaced (tests catch the addresses there instead of
// starting a browser).
class VxWindowCommands : public QObject {
    Q_OBJECT
public:
    // The window parents the actions, so that their keys work in it.
    VxWindowCommands(QWidget *window, VxCommandsHost *host, VxWindowWidgets &ui, VxWindowViews &views,
                     VxWindowFiles &files, VxWindowTools &tools);
    ~VxWindowCommands() override;

    void createZoomButtons();
    void createActions();
    void createMenu();
    void createMainActions();
    void createMainMenus(QMenuBar *bar);
    // An editor run works on the one file it was given.
    void disableFileCommands();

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

private:
    void openVendorLink(int type);

    QWidget *m_window;
    VxCommandsHost *m_host;
    VxWindowWidgets &m_ui;
    VxWindowViews &m_views;
    VxWindowFiles &m_files;
    VxWindowTools &m_tools;
    int m_vendorId = 99;
};
