// Writes an image file back onto itself as the editor run does, in a process
// of its own that may write files of at most LIMIT bytes ("none": no limit),
// which stands for a full disk without needing root. Exit status 0: the save
// reported success; 2: it refused, with its reason on the standard output; 3:
// the file could not be read. A library that ends the process ends it with
// another status. With "repeat" it saves again and again until it is killed.
//
//   facetra-limited-save FILE LIMIT [repeat]
#include "app/VxStartup.h"
#include "image/ImageIOManager.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <sys/resource.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 64;
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QLatin1String(VxStartup::OrganizationName));
    QCoreApplication::setApplicationName(QLatin1String(VxStartup::ApplicationName));
    const std::string path = argv[1];
    const std::string limitText = argv[2];
    const bool repeat = argc > 3 && std::string(argv[3]) == "repeat";

    ColorManagementSystem cms;
    cv::Mat working;
    Orvane::FileInfo info;
    std::string message;
    if (!ImageIOManager::loadFile(path, working, info, cms, &message)) {
        std::cout << message << std::endl;
        return 3;
    }
    if (limitText != "none") {
        const auto bytes = rlim_t(std::stoull(limitText));
        const rlimit limit{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Past the limit a write fails instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
    }
    const ImageIOManager::Options options{{"FILE_URL", path}};
    do {
        if (!ImageIOManager::saveFile(path, working, info, cms, options, &message)) {
            std::cout << message << std::endl;
            return 2;
        }
    } while (repeat);
    return 0;
}
