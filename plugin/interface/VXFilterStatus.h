#pragma once

// Outcome of script declarations, effect steps and runs, as the program and
// the effect plug-in both report it; 1 is success.
enum VXFilterStatus : int {
    VXStatusEffectNotServed = 0,
    VXStatusSuccess = 1,
    VXStatusUnsupportedCommand = 2,
    VXStatusPluginNotFound = 3,
    VXStatusEngineNotLoaded = 4,
    VXStatusEngineFunctionMissing = 5,
    VXStatusEngineError = 6,
    VXStatusEngineNoMemory = 7,
    VXStatusNotReady = 13,
    VXStatusNoResult = 14,
    VXStatusUnequalTranslations = 15,
    VXStatusMismatch = 17
};
