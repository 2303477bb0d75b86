#include "image/Workspace.h"

ColorManagementSystem Workspace::m_colorManagementSystem;
