/*
 * Sets a tool button to its fixed size and passes the button itself along in btnClicked.
 */
#include "panel/VXFilterPushButton.h"

#include "panel/VxPanelResources.h"

VXFilterPushButton::VXFilterPushButton(QWidget *parent) : QToolButton(parent)
{
    vxInitPanelResources();
    setFixedSize(22, 22);
}

void VXFilterPushButton::onClicked()
{
    emit btnClicked(this);
}
