#pragma once

#include <string>

// Re-encodes a baseline JPEG file with Huffman tables made for its own data
// ("optimized coding"): the coefficients, and so the pixels, stay exactly as
// they were; the file gets smaller. The image library writes standard tables
// only.
class JpegCoding {
public:
    // Rewrites the file in place; false with the reason leaves it unchanged.
    static bool optimizeHuffmanTables(const std::string &path, std::string *error);
};
