#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The RGB colour spaces whose profiles the program embeds in the files it
// writes. Each profile is made with Little CMS from the space's published
// primaries, white point and tone curve, so no profile file is copied in.
enum class StandardProfile { SRgb, ProPhotoRgb, AdobeRgb, AppleRgb, WideGamutRgb };

const std::vector<StandardProfile> &standardProfiles();
// The resource file name under :/iccprofiles/.
std::string standardProfileFileName(StandardProfile which);
std::string standardProfileDescription(StandardProfile which);
// The ICC bytes of the profile (version 2.1, with its profile ID).
std::vector<uint8_t> standardProfileBytes(StandardProfile which);
