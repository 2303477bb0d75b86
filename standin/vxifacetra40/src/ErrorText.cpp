/*
 * C entry points onto the engine's shared error text.
 */
#include "EngineError.h"

#include "vximaging.h"

extern "C" {

const char *getErrMsg(void)
{
    return vx::lastError();
}

void clearErrMsg(void)
{
    vx::clearLastError();
}

void setErrMsg(const char *text)
{
    // A std::string must not be built from null.
    vx::fail(vx::kFailed, text ? text : "");
}

} // extern "C"
