#pragma once

#include <string>

namespace vx {

// Engine results besides 1 (success) and 0 (stopped by the progress callback).
enum EngineResult {
    kOk = 1,
    kStopped = 0,
    kBadArgument = -1,
    kOutOfMemory = -2,
    kUnsupported = -3,
    kFailed = -4
};

// Records the last error text (process-wide, for getErrMsg) and returns code.
int fail(int code, const std::string &text);
const char *lastError();
void clearLastError();

} // namespace vx
