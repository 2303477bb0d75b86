/*
 * Reads the process's memory figures from Linux's /proc.
 */
#include "PeakMemory.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

double statusMb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The status file counts in kB: a VmRSS line with 20480 gives 20. A missing key gives -1.
    const size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0)
            return double(std::atol(line.c_str() + length + 1)) / 1024.0;
    return -1;
}

} // namespace

namespace PeakMemory {

void reset()
{
    // Trimming comes first because the peak restarts from the memory resident at that moment.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double residentMb()
{
    return statusMb("VmRSS:");
}

double peakMb()
{
    return statusMb("VmHWM:");
}

} // namespace PeakMemory
