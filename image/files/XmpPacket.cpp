/*
 * Cuts an XMP packet out of raw file bytes and puts it into encoded JPEG, PNG or TIFF data held in
 * memory. The search looks for the packet's text markers without parsing the file format, and
 * embedding picks a writer by the format name. The JPEG and PNG writers walk the segments or
 * chunks, copy them to a new buffer and swap it in at the end, so a failure leaves the caller's
 * bytes as they were. The TIFF writer gives libtiff callbacks over the same vector, which is
 * edited in place.
 */
#include "image/files/XmpPacket.h"

#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

const char kJpegXmpName[] = "http://ns.adobe.com/xap/1.0/"; // and its closing zero
const char kPngXmpKeyword[] = "XML:com.adobe.xmp";          // and its closing zero

using Bytes = std::vector<unsigned char>;

unsigned readBig16(const Bytes &b, size_t at) { return unsigned(b[at]) << 8 | b[at + 1]; }

uint32_t readBig32(const Bytes &b, size_t at)
{
    // Each byte is widened before its shift: as a plain int, a first byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

void appendBig32(Bytes &b, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        b.push_back(static_cast<unsigned char>(v >> shift));
}

// The length is passed in because the XMP names are matched together with their closing zero,
// which strlen would leave out.
bool startsWith(const Bytes &b, size_t at, size_t end, const char *text, size_t length)
{
    return end - at >= length && std::memcmp(b.data() + at, text, length) == 0;
}

// Returns false so that a caller can report and leave in one statement; error may be null.
bool fail(std::string *error, const std::string &why)
{
    if (error)
        *error = why;
    return false;
}

// The APP1 segment of the packet goes after the leading APP0 and APP1
// segments (JFIF, EXIF); XMP segments the writer made are dropped.
bool embedInJpeg(Bytes &file, const std::string &packet, std::string *error)
{
    const size_t nameSize = sizeof kJpegXmpName;
    // The length field counts itself, the name with its zero and the packet, but not the two
    // marker bytes. A packet of 1000 bytes gives 2 + 29 + 1000 = 1031, stored as 04 07; the 16-bit
    // field leaves room for 65504 packet bytes.
    const size_t length = 2 + nameSize + packet.size();
    if (length > 0xffff)
        return fail(error, "the XMP metadata is too large for a JPEG file");
    Bytes segment{0xff, 0xe1, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length & 0xff)};
    segment.insert(segment.end(), kJpegXmpName, kJpegXmpName + nameSize);
    segment.insert(segment.end(), packet.begin(), packet.end());

    if (file.size() < 4 || file[0] != 0xff || file[1] != 0xd8)
        return fail(error, "the written JPEG data has no start");
    Bytes out(file.begin(), file.begin() + 2);
    size_t at = 2;
    bool placed = false;
    // Walks the run of APPn and comment segments after the start marker. Four bytes must remain
    // for the marker and length to be readable; the first other marker ends the walk, and
    // everything from there on is copied unchanged.
    while (at + 4 <= file.size() && file[at] == 0xff && ((file[at + 1] & 0xf0) == 0xe0 || file[at + 1] == 0xfe)) {
        const size_t end = at + 2 + readBig16(file, at + 2);
        if (end > file.size())
            return fail(error, "the written JPEG data is cut short");
        const unsigned marker = file[at + 1];
        // The first segment that is neither APP0 nor APP1 marks the place; if the run ends without
        // one, the packet goes in right after the loop.
        if (!placed && marker != 0xe0 && marker != 0xe1) {
            out.insert(out.end(), segment.begin(), segment.end());
            placed = true;
        }
        if (!(marker == 0xe1 && startsWith(file, at + 4, end, kJpegXmpName, nameSize)))
            out.insert(out.end(), file.begin() + long(at), file.begin() + long(end));
        at = end;
    }
    if (!placed)
        out.insert(out.end(), segment.begin(), segment.end());
    out.insert(out.end(), file.begin() + long(at), file.end());
    file.swap(out);
    return true;
}

// An uncompressed iTXt chunk before the first image data; XMP chunks the
// writer made are dropped.
bool embedInPng(Bytes &file, const std::string &packet, std::string *error)
{
    Bytes chunk;
    const size_t keywordSize = sizeof kPngXmpKeyword;
    // The chunk length covers the data alone, not the type or the checksum: a packet of 1000 bytes
    // gives 18 + 4 + 1000 = 1022.
    appendBig32(chunk, uint32_t(keywordSize + 4 + packet.size()));
    chunk.insert(chunk.end(), {'i', 'T', 'X', 't'});
    chunk.insert(chunk.end(), kPngXmpKeyword, kPngXmpKeyword + keywordSize);
    // Not compressed, no language, no translated keyword.
    chunk.insert(chunk.end(), {0, 0, 0, 0});
    chunk.insert(chunk.end(), packet.begin(), packet.end());
    // The checksum covers type and data but not the length field, hence the skip of four bytes. It
    // has to be computed after the packet is appended.
    appendBig32(chunk, uint32_t(crc32(0, chunk.data() + 4, uInt(chunk.size() - 4))));

    if (file.size() < 8)
        return fail(error, "the written PNG data has no signature");
    Bytes out(file.begin(), file.begin() + 8);
    size_t at = 8;
    bool placed = false;
    while (at + 12 <= file.size()) {
        // Length, type and checksum take 12 bytes around the data, so even an empty chunk moves
        // the walk forward.
        const size_t end = at + 12 + readBig32(file, at);
        if (end > file.size())
            return fail(error, "the written PNG data is cut short");
        if (!placed && startsWith(file, at + 4, end, "IDAT", 4)) {
            out.insert(out.end(), chunk.begin(), chunk.end());
            placed = true;
        }
        if (!(startsWith(file, at + 4, end, "iTXt", 4) && startsWith(file, at + 8, end, kPngXmpKeyword, keywordSize)))
            out.insert(out.end(), file.begin() + long(at), file.begin() + long(end));
        at = end;
    }
    // Without an IDAT chunk the packet was never inserted, so the copy is thrown away.
    if (!placed)
        return fail(error, "the written PNG data holds no picture");
    file.swap(out);
    return true;
}

// libtiff over the bytes in memory, so that it rewrites the directory with
// the packet's tag.
struct MemoryFile {
    Bytes *bytes;
    size_t at;
};

MemoryFile &memoryOf(thandle_t handle) { return *static_cast<MemoryFile *>(handle); }

tmsize_t readMemory(thandle_t handle, void *to, tmsize_t size)
{
    MemoryFile &m = memoryOf(handle);
    // A position at or past the end reads nothing, and a read that crosses the end is shortened.
    const size_t count = m.at < m.bytes->size() ? std::min(size_t(size), m.bytes->size() - m.at) : 0;
    std::memcpy(to, m.bytes->data() + m.at, count);
    m.at += count;
    return tmsize_t(count);
}

tmsize_t writeMemory(thandle_t handle, void *from, tmsize_t size)
{
    MemoryFile &m = memoryOf(handle);
    // Writing past the end grows the vector; a gap left by an earlier seek is filled with zeros.
    if (m.at + size_t(size) > m.bytes->size())
        m.bytes->resize(m.at + size_t(size));
    std::memcpy(m.bytes->data() + m.at, from, size_t(size));
    m.at += size_t(size);
    return size;
}

toff_t seekMemory(thandle_t handle, toff_t offset, int whence)
{
    MemoryFile &m = memoryOf(handle);
    const size_t base = whence == SEEK_CUR ? m.at : whence == SEEK_END ? m.bytes->size() : 0;
    m.at = base + size_t(offset);
    return m.at;
}

// The bytes belong to the caller of embedInTiff, so closing has nothing to release.
int closeMemory(thandle_t) { return 0; }
toff_t sizeOfMemory(thandle_t handle) { return memoryOf(handle).bytes->size(); }
int mapMemory(thandle_t, void **, toff_t *) { return 0; }
void unmapMemory(thandle_t, void *, toff_t) {}

bool embedInTiff(Bytes &file, const std::string &packet, std::string *error)
{
    MemoryFile memory{&file, 0};
    // "r+" opens the data for update and "m" turns off memory mapping, so libtiff goes through the
    // read and write callbacks. A mapping would go stale when the vector reallocates.
    TIFF *tiff = TIFFClientOpen("memory", "r+m", &memory, readMemory, writeMemory, seekMemory, closeMemory,
                                sizeOfMemory, mapMemory, unmapMemory);
    if (!tiff)
        return fail(error, "the written TIFF data cannot be read back");
    const bool done = TIFFSetField(tiff, TIFFTAG_XMLPACKET, uint32_t(packet.size()), packet.data())
                      && TIFFRewriteDirectory(tiff);
    // Closed on failure too, to free libtiff's handle, and before memory, which the callbacks use,
    // goes out of scope.
    TIFFClose(tiff);
    return done || fail(error, "the XMP metadata could not be added to the TIFF data");
}

} // namespace

std::string XmpPacket::find(const char *data, size_t size)
{
    static const char begin[] = "<?xpacket begin=";
    static const char end[] = "<?xpacket end=";
    const char *last = data + size;
    const char *first = std::search(data, last, begin, begin + sizeof begin - 1);
    if (first == last)
        return {};
    const char *closing = std::search(first, last, end, end + sizeof end - 1);
    static const char instructionEnd[] = "?>";
    // Searching from the closing instruction skips the "?>" that ends the opening one. If there is
    // no closing instruction, the search starts at last and ends there, which gives the empty
    // result.
    const char *stop = std::search(closing, last, instructionEnd, instructionEnd + 2);
    if (stop == last)
        return {};
    return std::string(first, stop + 2);
}

bool XmpPacket::embed(std::vector<unsigned char> &file, const std::string &format, const std::string &packet,
                      std::string *error)
{
    // With nothing to carry over, the file keeps whatever XMP the writer put in.
    if (packet.empty())
        return true;
    if (format == "jpeg")
        return embedInJpeg(file, packet, error);
    if (format == "png")
        return embedInPng(file, packet, error);
    if (format == "tiff")
        return embedInTiff(file, packet, error);
    return true;
}
