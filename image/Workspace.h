#pragma once

#include "image/ColorManagementSystem.h"

#include <QObject>

// Image-file state that the whole application shares.
class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The one colour management system of the application.
    static ColorManagementSystem m_colorManagementSystem;
};
