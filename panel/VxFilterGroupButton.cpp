/*
 * Opens and closes a header's widgets and sub-groups. A user's click goes through doClicked, which
 * remembers the choice in m_userOpened; forceDynClick shows and hides without touching that
 * memory. Both end in showOpen, which reports the state and updates the arrow.
 */
#include "panel/VxFilterGroupButton.h"

#include "panel/VxPanelResources.h"

VxFilterGroupButton::VxFilterGroupButton(QWidget *parent) : QToolButton(parent)
{
    vxInitPanelResources();
}

void VxFilterGroupButton::add(QWidget *widget)
{
    m_widgets.prepend(widget);
}

void VxFilterGroupButton::addSubGroup(VxFilterGroupButton *subGroup)
{
    m_subGroups.prepend(subGroup);
}

void VxFilterGroupButton::showOpen(bool open)
{
    // The signal goes out before the icon and check state are set, so directly connected slots run
    // first.
    if (open)
        emit expanded(this);
    else
        emit collapsed(this);
    setIcon(QIcon(open ? QStringLiteral(":/images/down_arrow.png") : QStringLiteral(":/images/right_arrow.png")));
    setChecked(open);
}

void VxFilterGroupButton::showHideGroupWidgets(bool show)
{
    for (QWidget *widget : qAsConst(m_widgets))
        widget->setVisible(show);
}

void VxFilterGroupButton::showHideSubGroups(bool show)
{
    for (VxFilterGroupButton *subGroup : qAsConst(m_subGroups)) {
        // The remembered choice is only read here, so a group left open comes back when its
        // category is reopened.
        const bool visible = show && subGroup->m_userOpened;
        subGroup->showHideGroupWidgets(visible);
        subGroup->showOpen(visible);
    }
}

void VxFilterGroupButton::doClicked(bool checked)
{
    m_userOpened = checked && !m_topLevel;
    // The second pass changes nothing on screen; it repeats the sub-groups'
    // reports, which the panel's header tracking takes as they come.
    if (!checked || m_subGroups.size() == 1)
        showHideSubGroups(checked);
    showHideSubGroups(checked);
    showHideGroupWidgets(checked);
    setIconSize(QSize(20, 20));
    showOpen(checked);
}

void VxFilterGroupButton::forceDynClick(bool open)
{
    // Opening with two or more sub-groups leaves them as they are; closing also closes them.
    if (!open || m_subGroups.size() == 1)
        showHideSubGroups(open);
    showHideGroupWidgets(open);
    showOpen(open);
}
