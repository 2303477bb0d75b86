// The window's help and menu slots; the commands do the work.
#include "window/VxMainWindow.h"

#include "window/VxWindowCommands.h"

// The slots in this file are plain forwards, so m_commands has to exist before a menu action or
// another signal reaches one of them.
void VxMainWindow::showFirstTimeUI()
{
    m_commands->showFirstTimeUI();
}

void VxMainWindow::forcedShowFirstTimeUI()
{
    m_commands->forcedShowFirstTimeUI();
}

void VxMainWindow::doPreferences()
{
    m_commands->doPreferences();
}

void VxMainWindow::checkForUpdate()
{
    m_commands->checkForUpdate();
}

void VxMainWindow::getUserGuide()
{
    m_commands->getUserGuide();
}

void VxMainWindow::goToSupportUrl()
{
    m_commands->goToSupportUrl();
}

void VxMainWindow::goToProductUrl()
{
    m_commands->goToProductUrl();
}

void VxMainWindow::goToGalleryUrl()
{
    m_commands->goToGalleryUrl();
}

void VxMainWindow::goToForumUrl()
{
    m_commands->goToForumUrl();
}

void VxMainWindow::goToTutorialUrl()
{
    m_commands->goToTutorialUrl();
}

void VxMainWindow::doAbout()
{
    m_commands->doAbout();
}

// Not held back for a run the way okClicked() and onImageLoaded() are; the call goes straight on
// to the commands object.
void VxMainWindow::doDumpTrace()
{
    m_commands->doDumpTrace();
}

void VxMainWindow::doClearTrace()
{
    m_commands->doClearTrace();
}
