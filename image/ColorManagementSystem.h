#pragma once

#include "image/ColorProfile.h"

#include <vector>

class QWindow;

// Colour management of the application: the working profile and the device
// (display) profiles, of which only the first is used.
class ColorManagementSystem {
public:
    ColorManagementSystem();

    bool setDeviceColorProfile(unsigned char *data, int size);
    // Device profile 0 from the display under the window's top-left corner,
    // built-in sRGB when that display has no profile.
    bool setDeviceColorProfile(QWindow *window);
    const ColorProfile &deviceColorProfile() const;
    const ColorProfile &workingColorProfile() const;

    // Points data at the ICC profile of the display that holds the global point
    // and returns its length; 0 and null when there is none. On X11 the profile
    // is the root window's _ICC_PROFILE property (_ICC_PROFILE_n for screen n).
    // The bytes stay valid for the rest of the run.
    int getMonitorColorProfile(void **data, int x, int y);

private:
    std::vector<ColorProfile> m_deviceProfiles;
    ColorProfile m_workingProfile;
};
