/*
 * Compares the sizes stated in a hand-over record with the bytes really present and words the
 * first mismatch as a message. The checks keep no state between calls and change nothing in the
 * record. checkRecord belongs first, since the plane and profile checks read fields of that
 * record.
 */
#include "handover/CVXIPCValidator.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char *pattern, ...)
{
    // As large as the record's message field, so vsnprintf cuts a text to the 257 characters that
    // fit there.
    char text[IPCParams2::MessageSize];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

} // namespace

std::string CVXIPCValidator::checkRecord(std::uint64_t recordCount)
{
    if (recordCount < 1)
        return "IPC parameter segment holds no parameter record";
    return std::string();
}

std::string CVXIPCValidator::checkPlanes(const IPCParams2 &record, std::uint64_t plane0Bytes,
                                         std::uint64_t plane1Bytes, std::uint64_t plane2Bytes)
{
    int sampleBytes = 0;
    if (record.imageType == IPC_IMAGE_8BIT)
        sampleBytes = 1;
    else if (record.imageType == IPC_IMAGE_16BIT)
        sampleBytes = 2;
    else
        return "Unsupported image type";
    if (record.width <= 0 || record.height <= 0)
        return format("IPC image size %d x %d is not valid", record.width, record.height);
    // Widened to 64 bits, as width times 2 can pass the int32 range. 100 pixels of 16 bits need
    // 200 bytes: a stride of 208 passes, 198 does not.
    const std::int64_t rowNeed = std::int64_t(record.width) * sampleBytes;
    if (record.rowBytes < rowNeed)
        return format("IPC row stride %d is shorter than %d pixels of %d bytes", record.rowBytes,
                      record.width, sampleBytes);
    if (record.rowBytes % sampleBytes != 0)
        return format("IPC row stride %d is not a multiple of %d bytes", record.rowBytes, sampleBytes);
    // Both factors are positive here, so the casts keep their values and the product fits 64 bits.
    // The last row counts with its full stride: 208 x 50 asks 10400 bytes of each plane.
    const std::uint64_t need = std::uint64_t(record.rowBytes) * std::uint64_t(record.height);
    const std::uint64_t have[3] = { plane0Bytes, plane1Bytes, plane2Bytes };
    for (int plane = 0; plane < 3; ++plane) {
        if (have[plane] < need)
            return format("IPC plane %d holds %llu bytes, the image needs %llu", plane,
                          static_cast<unsigned long long>(have[plane]),
                          static_cast<unsigned long long>(need));
    }
    return std::string();
}

std::string CVXIPCValidator::checkIcc(const IPCParams2 &record, std::uint64_t iccBytes)
{
    // The sign is tested first, since a negative size cast to unsigned would look huge.
    if (record.iccSize > 0 && std::uint64_t(record.iccSize) > iccBytes)
        return format("IPC colour profile of %d bytes exceeds its segment of %llu bytes", record.iccSize,
                      static_cast<unsigned long long>(iccBytes));
    return std::string();
}

std::string CVXIPCValidator::checkPreset(const char *text, std::uint64_t count)
{
    // memchr looks at no more than count bytes, so a count of 0 fails.
    if (!text || !std::memchr(text, '\0', count))
        return "IPC exchanged preset is not a NUL-terminated text inside its segment";
    return std::string();
}
