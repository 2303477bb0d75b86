#include "standin/facetra-host/HostOptions.h"
#include "standin/facetra-host/HostRun.h"

#include <iostream>

int main(int argc, char **argv)
{
    HostOptions options;
    if (!options.parse(argc, argv)) {
        std::cerr << "facetra-host: " << options.error() << "\n" << HostOptions::usage();
        return 2;
    }
    return HostRun(options).exec();
}
