#pragma once

#include <OpenImageIO/imageio.h>
#include <opencv2/core.hpp>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Small generated image files and ways to look into written files.
namespace fixture {

// Pixels that differ at every place and channel, so any turn or mirror shows.
// Values stay within low saturation when gentle is set (inside every RGB gamut).
cv::Mat pattern(int width, int height, int channels, int depth, bool gentle = false);

// Writes the pixels as they are stored, with attributes set by adjust.
bool write(const QString &path, const cv::Mat &pixels,
           const std::function<void(OIIO::ImageSpec &)> &adjust = nullptr);
// One TIFF with each picture as a page of its own.
bool writePages(const QString &path, const std::vector<cv::Mat> &pages);
// The stored pixels in the file's own depth (8 or 16 bits) and its spec.
cv::Mat read(const QString &path, OIIO::ImageSpec *spec = nullptr);

std::vector<uint8_t> greyProfile();
// The description text of ICC bytes; empty when they are no profile.
QString profileDescription(const void *bytes, size_t size);
QString embeddedProfileDescription(const OIIO::ImageSpec &spec);

// A baseline 4-channel (CMYK) JPEG written with libjpeg.
bool writeCmykJpeg(const QString &path, int width, int height);

// Adds an XMP packet to a JPEG (APP1 segment), PNG (iTXt chunk) or TIFF
// (XMP tag) file, as other programs store it.
bool addXmpPacket(const QString &path, const QByteArray &packet);

// The start of a PNG file that claims a picture of the given size.
QByteArray claimingPng(quint32 width, quint32 height);

QByteArray fileBytes(const QString &path);
bool writeBytes(const QString &path, const QByteArray &bytes);
// The first value of the first JPEG quantisation table (1 at quality 100).
int jpegFirstQuantValue(const QByteArray &jpeg);
bool jpegIsProgressive(const QByteArray &jpeg);
// The code counts of the first DC Huffman table (16 values).
std::vector<int> jpegFirstHuffmanCounts(const QByteArray &jpeg);
// The compression level class in the zlib header of the first IDAT chunk
// (0 fastest ... 3 best).
int pngZlibLevel(const QByteArray &png);

} // namespace fixture
