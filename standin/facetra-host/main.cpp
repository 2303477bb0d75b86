/*
 * Parses the command line and runs one hand-over, whose answer becomes the exit code; bad options
 * and running out of memory end with 2.
 */
#include "standin/facetra-host/HostOptions.h"
#include "standin/facetra-host/HostRun.h"

#include <iostream>
#include <new>

int main(int argc, char **argv)
{
    HostOptions options;
    if (!options.parse(argc, argv)) {
        std::cerr << "facetra-host: " << options.error() << "\n" << HostOptions::usage();
        return 2;
    }
    try {
        return HostRun(options).exec();
    } catch (const std::bad_alloc &) {
        std::cerr << "facetra-host: not enough memory for this image\n";
        return 2;
    }
}
