/*
 * Keeps the latest error text in one mutex-guarded string shared by all threads.
 */
#include "EngineError.h"

#include <mutex>

namespace vx {
namespace {
std::mutex errorMutex;
std::string errorText;
} // namespace

int fail(int code, const std::string &text)
{
    std::lock_guard<std::mutex> lock(errorMutex);
    errorText = text;
    return code;
}

const char *lastError()
{
    std::lock_guard<std::mutex> lock(errorMutex);
    // Points into errorText itself, so it holds only until the next fail or clearLastError.
    return errorText.c_str();
}

void clearLastError()
{
    std::lock_guard<std::mutex> lock(errorMutex);
    errorText.clear();
}

} // namespace vx
