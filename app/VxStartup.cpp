/*
 * Supplies the separate steps of program start as static functions, to be called in order by the
 * program's entry code. They share two global pointers, the trace and the colour-profile holder.
 * beginTrace has to come before the steps that log or report, because those stay silent while the
 * trace is null. createImProc fills the second pointer, and releaseRunObjects clears both.
 */
#include "app/VxStartup.h"

#include "app/VxImProc.h"
#include "app/VxTrace.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <malloc.h>
#include <sys/utsname.h>

// Q_INIT_RESOURCE must not be used inside a namespace, so this function has to stay at file scope.
static void initFacetraResources()
{
    Q_INIT_RESOURCE(facetra);
    Q_INIT_RESOURCE(fonts);
}

void VxStartup::initResources()
{
    initFacetraResources();
}

// The host tests come before the argument count, so three arguments with HostArgument in second
// place still mean a hand-over. Both comparisons are exact, and a path in front of the program
// name does not match. Otherwise the program name plus two arguments selects the external editor,
// while a single unknown argument is refused.
VxRunMode VxStartup::chooseRunMode(int argc, const char *const *argv)
{
    if (argc >= 1 && argv[0] && qstrcmp(argv[0], HostProgramName) == 0)
        return VxRunMode::HostHandOver;
    if (argc >= 2 && argv[1] && qstrcmp(argv[1], HostArgument) == 0)
        return VxRunMode::HostHandOver;
    if (argc == 3)
        return VxRunMode::ExternalEditor;
    return VxRunMode::Refused;
}

// A default-constructed QSettings finds its storage through the organisation and application
// names, so this must run before any such object is made.
void VxStartup::setIdentity(QApplication &app, QStyle *style)
{
    QCoreApplication::setOrganizationDomain(QLatin1String(OrganizationDomain));
    QCoreApplication::setOrganizationName(QLatin1String(OrganizationName));
    QCoreApplication::setApplicationName(QLatin1String(ApplicationName));
    QCoreApplication::setApplicationVersion(QLatin1String(ApplicationVersion));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/resources/viVod_icon.png")));
    QApplication::setStyle(style);
    app.setAttribute(Qt::AA_UseHighDpiPixmaps);
}

int VxStartup::userFontSize(const QSettings &settings)
{
    // The default applies only when the key is missing. A stored value that is not a number gives
    // 0.
    return settings.value(QLatin1String(FontSizeKey), DefaultFontSize).toInt();
}

QFont VxStartup::readApplicationFont(QFile &file, int pointSize)
{
    // A file that cannot be opened, an empty file and data that Qt rejects all end with a negative
    // id and so select the fallback family.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    const int id = bytes.isEmpty() ? -1 : QFontDatabase::addApplicationFontFromData(bytes);
    const QString family = id < 0 ? QStringLiteral("Lucida Sans Unicode") : QStringLiteral("Open Sans Semibold");
    QFont font(family, pointSize, QFont::Normal, false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QString VxStartup::systemVersion()
{
    struct utsname system {};
    return ::uname(&system) == 0 ? QString::fromLocal8Bit(system.release) : QString();
}

void VxStartup::beginTrace()
{
    // The global owns this object. Call this once per run, because a second call would lose the
    // first trace without deleting it.
    gVxTrace_p = new VxTrace;
    gVxTrace_p->put("VQ-Main() Facetra 4 - begin", QDateTime::currentDateTime().toString());
    gVxTrace_p->put("Mac OSX Version", systemVersion());
    gVxTrace_p->put("VQ-Main() - load Translator", "begin");
}

void VxStartup::keepImageMemory()
{
    // Runs ask for buffers of the same few sizes again and again. Handed back
    // to the system after each run, every one is faulted in and cleared afresh,
    // which cost more than the work on a preset thumbnail itself. Buffers up to
    // 32 MB come from the heap, and up to 256 MB of it stays for the next run.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    // 256 << 20 is 268435456 bytes. Setting these limits also turns off glibc's own adjustment of
    // the mmap threshold.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void VxStartup::installTranslators(QApplication &app, QTranslator &program, QTranslator &scripts)
{
    const QString locale = QLocale::system().name();
    const QString folder = QStringLiteral(":/translations");
    // A missing catalogue leaves the texts untranslated.
    program.load(QStringLiteral("vxfacetra4_") + locale, folder);
    // The application keeps only a pointer, so both translators must live as long as they are
    // installed. For the locale "de_DE", load also tries shorter names such as "vxfacetra4_de".
    app.installTranslator(&program);
    scripts.load(QStringLiteral("vxfacetra4js_") + locale, folder);
    app.installTranslator(&scripts);
    if (gVxTrace_p)
        gVxTrace_p->put("VQ-Main() - load Translator, end", locale);
}

bool VxStartup::createImProc(const VxDisplayProfileLookup &displayProfile)
{
    QString detail;
    try {
        // The pointer is assigned only once the constructor has succeeded. Only a thrown C string
        // supplies the detail text; any other exception leaves it empty.
        gVxLib_p = new VxImProc(displayProfile);
        return true;
    } catch (const char *text) {
        detail = QString::fromLocal8Bit(text);
    } catch (...) {
    }
    if (gVxTrace_p)
        gVxTrace_p->reportError(2000, QCoreApplication::translate("VxStartup", "Proc Engine Not Found"), detail);
    // Must follow the report, which still needs the trace.
    releaseRunObjects();
    return false;
}

// Deleting null does nothing and both pointers are reset, so a repeated call has no effect.
void VxStartup::releaseRunObjects()
{
    delete gVxLib_p;
    gVxLib_p = nullptr;
    delete gVxTrace_p;
    gVxTrace_p = nullptr;
}
