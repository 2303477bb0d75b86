#pragma once

class MyImageData;
class VXFiltersAndEffectsModule;

// What the thumbnail renderer reads of the window besides a preset owner's
// answers: the photograph and the effect the thumbnails render with.
class VxThumbWindow {
public:
    virtual ~VxThumbWindow() = default;

    virtual MyImageData *imageData() const = 0;
    virtual VXFiltersAndEffectsModule *module() const = 0;
};
