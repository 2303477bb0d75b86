/*
 * Adapts the main window to the host interface by holding one and forwarding to it, so host code
 * needs only VxHostWindow.
 */
#pragma once

#include "app/VxHostWindow.h"
#include "window/VxMainWindow.h"

// The main window as the host hand-over sees it.
class VxHostMainWindow : public VxHostWindow {
public:
    explicit VxHostMainWindow(const Picture &picture);

    static std::unique_ptr<VxHostWindow> make(const Picture &picture);

    // Points at a member, so the caller must not delete it or use it after this object is gone.
    QWidget *widget() override { return &m_window; }
    void applyExchangedPreset(const QString &xml) override;
    bool prepare(bool shown) override;
    void handBack() override { m_window.okClicked(); }
    void setDevicePixelRatio(float ratio) override;
    int errorCode() const override { return m_window.errorCode; }
    const piParam &currentParams() const override { return m_window.currentParams(); }

private:
    VxMainWindow m_window;
};
