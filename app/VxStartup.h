#pragma once

#include "app/VxImProc.h"

#include <QFont>
#include <QString>

class QApplication;
class QFile;
class QSettings;
class QStyle;
class QTranslator;

// How the program was started.
enum class VxRunMode { HostHandOver, ExternalEditor, Refused };

// The steps every run goes through before it chooses its mode.
class VxStartup {
public:
    static constexpr const char *OrganizationName = "Orvane Works";
    static constexpr const char *OrganizationDomain = "orvaneworks.com";
    static constexpr const char *ApplicationName = "Orvane Facetra 4";
    static constexpr const char *ApplicationVersion = "4.2.0";
    static constexpr const char *HostProgramName = "Orvane_Facetra";
    static constexpr const char *HostArgument = "-Glimmora";
    static constexpr const char *FontSizeKey = "UserFontSize";
    static constexpr int DefaultFontSize = 11;

    // Registers the compiled-in resources of the program library.
    static void initResources();

    static VxRunMode chooseRunMode(int argc, const char *const *argv);

    // Identity, window icon, the program's style (the application takes it)
    // and high-resolution pixmaps.
    static void setIdentity(QApplication &app, QStyle *style);
    static int userFontSize(const QSettings &settings);
    // Registers the compiled-in font; the application font at the given size.
    static QFont readApplicationFont(QFile &file, int pointSize);
    // Creates the trace with its first lines.
    static void beginTrace();
    // Keeps freed image buffers in the process for the next run.
    static void keepImageMemory();
    // Installs both translators whether or not a catalogue was found.
    static void installTranslators(QApplication &app, QTranslator &program, QTranslator &scripts);
    // Creates the colour-profile holder over the display-profile lookup; on
    // failure reports it, releases the trace and answers false.
    static bool createImProc(const VxDisplayProfileLookup &displayProfile);
    // Deletes the colour-profile holder and the trace; both pointers end null.
    static void releaseRunObjects();
    // The kernel release, standing in for the system version.
    static QString systemVersion();
};
