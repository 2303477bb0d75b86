#pragma once

#include "handover/piParam.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// What the host hand-over needs of the window that works on the host's
// planes; the window layer implements it, so the hand-over stays below it.
class VxHostWindow {
public:
    // The host's picture, worked on in place: three planes of rowBytes-long rows.
    struct Picture {
        unsigned char *planes[3];
        int rowBytes;
        int width;
        int height;
        bool sixteenBits;
        // Copied by the window.
        const piParam *params;
        // The host asked for no window.
        bool noWindow;
    };
    using Maker = std::function<std::unique_ptr<VxHostWindow>(const Picture &)>;

    virtual ~VxHostWindow() = default;

    virtual QWidget *widget() = 0;
    // Applies an exchanged preset to the planes without showing anything.
    virtual void applyExchangedPreset(const QString &xml) = 0;
    // Readies the first run, with or without the window shown; false when the
    // run ended there.
    virtual bool prepare(bool shown) = 0;
    // Applies the effect to the whole picture and hands it back.
    virtual void handBack() = 0;
    // The shown window's screen has this device pixel ratio.
    virtual void setDevicePixelRatio(float ratio) = 0;
    // -1 not finished or failed, 0 handed back, 1 cancelled or refused.
    virtual int errorCode() const = 0;
    virtual const piParam &currentParams() const = 0;
};
