#pragma once

#include "image/ImageIOManager.h"

// The entry points of the image-file library (image/files): ImageIOManager's
// loadFile and saveFile, found by name once the library is loaded.
extern "C" {
bool facetraLoadImageFile(const std::string &path, cv::Mat &image, Orvane::FileInfo &info, ColorManagementSystem &cms,
                          std::string *message);
bool facetraSaveImageFile(const std::string &path, const cv::Mat &image, const Orvane::FileInfo &info,
                          ColorManagementSystem &cms, const ImageIOManager::Options &options, std::string *message);
}
