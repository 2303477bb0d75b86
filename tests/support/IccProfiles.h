#pragma once

#include <cstdint>
#include <vector>

// ICC profile bytes made with Little CMS, for conversions in benchmarks and tests.
std::vector<uint8_t> adobeRgbProfile();
std::vector<uint8_t> sRgbProfile();
