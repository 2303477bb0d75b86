#pragma once

// What the window's commands ask of the window: the run it is, which
// decides the file commands and the first-run tips.
class VxCommandsHost {
public:
    virtual ~VxCommandsHost() = default;

    // 0 stand-alone, 1 host hand-back, 2 external editor.
    virtual int editorMode() const = 0;
};
