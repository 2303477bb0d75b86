#pragma once

#include <vxifacetra40.h>

#include <cstddef>
#include <functional>

class QWindow;
class QWidget;
struct VXPSImage;

// Points bytes at the ICC profile of the display that holds a global screen
// point and answers its length; 0 and null when there is none.
using VxDisplayProfileLookup = std::function<int(void **bytes, int x, int y)>;

// Holder of the two ICC profiles the image document converts with: the one a
// host handed over and the one of the display under the main window. It owns
// neither: the host's bytes live in the hand-over segment, the display's for
// the whole run.
class VxImProc {
public:
    // Without a lookup there is never a display profile.
    explicit VxImProc(VxDisplayProfileLookup displayProfile = {});
    VxImProc(const VxImProc &) = delete;
    VxImProc &operator=(const VxImProc &) = delete;

    // The host's profile; a size of 0 or less, or no bytes, means none.
    void setSourceICCData(const void *bytes, int size);
    // The profile of the display under the window's top-left corner.
    void setDeviceICCData(QWindow *window);
    void GetIccInfo(QWidget *widget, VXICCInfo *info) const;

    int PS2QImage(QWidget *widget, VXPSImage *image, unsigned char *buffer, int width, int height, int rowBytes,
                  float scale);
    void setup(QWidget *widget);

private:
    VxDisplayProfileLookup m_displayProfile;
    int m_displayIccSize;
    const void *m_displayIcc;
    int m_srcIccSize;
    const void *m_srcIcc;
};

// The holder of the run; created and deleted by main, null outside that span.
extern VxImProc *gVxLib_p;

// Callbacks in the engine's calling form; the context is a VxProgressTarget.
extern "C" {
int progProc(int done, int total, void *context);
int progDlgProc(int done, int total, void *context);
void *memAllocProc(size_t size);
void memFreeProc(void *buffer);
}
