#pragma once

#include "window/VxViewHost.h"

class QListWidgetItem;

// What the window's tools ask of the window beyond what its views ask: the
// settings changed, and the effect that is selected or is to be.
class VxToolsWindow : public VxViewHost {
public:
    virtual void setUnsavedChanges() = 0;
    virtual QString currentEffectName() const = 0;
    virtual void filterItemSelected(QListWidgetItem *item) = 0;
};
