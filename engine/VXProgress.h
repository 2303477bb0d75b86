#pragma once

#include <cstdint>

// Progress descriptor the main window hands to the module.
struct VXProgress {
    int32_t portion = 0;
    int32_t total = 0;
    int (*callback)(int, int, void *) = nullptr;
    void *context = nullptr;
};
