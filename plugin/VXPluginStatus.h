#ifndef VXPLUGINSTATUS_H
#define VXPLUGINSTATUS_H

// Filter statuses the plug-in returns to the program.
enum VXPluginStatus {
    VXPluginUnknownEffect = 0,
    VXPluginSuccess = 1,
    VXPluginNoEngine = 4,
    VXPluginNoFunction = 5,
    VXPluginEngineError = 6,
    VXPluginNoResult = 14
};

#endif
