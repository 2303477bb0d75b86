/*
 * Rebuilds the entropy coding of a JPEG in memory without decoding it to pixels: one libjpeg
 * object reads the quantised coefficients, and a second one writes them with Huffman tables
 * computed from them. The public method handles the buffers and the message, while recode() does
 * the libjpeg work. Both libjpeg objects share one error manager, whose exit hook jumps back into
 * recode(), where both are destroyed and the text is handed out.
 */
#include "image/JpegCoding.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace {

// base must stay the first member: libjpeg only knows its address, and onError() casts that
// address back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    errors->base.format_message(info, errors->text);
    std::longjmp(errors->jump, 1);
}

// Markers that libjpeg writes itself for these parameters are not copied twice.
bool writtenByLibrary(const jpeg_compress_struct &out, const jpeg_saved_marker_ptr marker)
{
    const auto starts = [&](const char *tag, unsigned length) {
        return marker->data_length >= length && std::memcmp(marker->data, tag, length) == 0;
    };
    // Five bytes take in the zero that ends "JFIF", so an APP0 marker of another kind, such as
    // JFXX, is still copied.
    return (out.write_JFIF_header && marker->marker == JPEG_APP0 && starts("JFIF", 5))
           || (out.write_Adobe_marker && marker->marker == JPEG_APP0 + 14 && starts("Adobe", 5));
}

// The libjpeg part; no C++ objects with destructors live across setjmp.
bool recode(const unsigned char *input, unsigned long inputSize, unsigned char **output, unsigned long *outputSize,
            char *errorText)
{
    jpeg_decompress_struct in;
    jpeg_compress_struct out;
    ErrorManager errors;
    in.err = jpeg_std_error(&errors.base);
    out.err = &errors.base;
    errors.base.error_exit = onError;
    errors.text[0] = '\0';
    jpeg_create_decompress(&in);
    jpeg_create_compress(&out);
    if (setjmp(errors.jump) != 0) {
        std::strcpy(errorText, errors.text);
        jpeg_destroy_compress(&out);
        jpeg_destroy_decompress(&in);
        return false;
    }
    jpeg_mem_src(&in, input, inputSize);
    for (int m = 0; m < 16; ++m)
        jpeg_save_markers(&in, JPEG_APP0 + m, 0xFFFF);
    jpeg_save_markers(&in, JPEG_COM, 0xFFFF);
    jpeg_read_header(&in, TRUE);
    jvirt_barray_ptr *coefficients = jpeg_read_coefficients(&in);
    jpeg_copy_critical_parameters(&in, &out);
    out.optimize_coding = TRUE;
    jpeg_mem_dest(&out, output, outputSize);
    jpeg_write_coefficients(&out, coefficients);
    for (jpeg_saved_marker_ptr marker = in.marker_list; marker; marker = marker->next)
        if (!writtenByLibrary(out, marker))
            jpeg_write_marker(&out, int(marker->marker), marker->data, marker->data_length);
    // The coefficient arrays belong to the decompressor and are read while the output is finished,
    // so the compressor has to end first.
    jpeg_finish_compress(&out);
    jpeg_finish_decompress(&in);
    jpeg_destroy_compress(&out);
    jpeg_destroy_decompress(&in);
    return true;
}

} // namespace

bool JpegCoding::optimizeHuffmanTables(std::vector<unsigned char> &jpeg, std::string *error)
{
    unsigned char *output = nullptr;
    unsigned long outputSize = 0;
    char text[JMSG_LENGTH_MAX] = {};
    const bool recoded = !jpeg.empty() && recode(jpeg.data(), jpeg.size(), &output, &outputSize, text);
    if (recoded)
        jpeg.assign(output, output + outputSize);
    // jpeg_mem_dest() allocated this with malloc; for empty input it is still null, which free
    // accepts.
    std::free(output);
    if (!recoded && error)
        *error = std::string("JPEG coding: ") + (text[0] ? text : "no JPEG data");
    return recoded;
}
