#pragma once

#include <string>
#include <vector>

// Re-encodes a baseline JPEG file with Huffman tables made for its own data
// ("optimized coding"): the coefficients, and so the pixels, stay exactly as
// they were; the file gets smaller. The image library writes standard tables
// only.
class JpegCoding {
public:
    // Recodes the JPEG bytes in place; false with the reason leaves them unchanged.
    static bool optimizeHuffmanTables(std::vector<unsigned char> &jpeg, std::string *error);
};
