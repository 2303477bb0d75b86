/*
 * Writes diagnostic lines to a text file while an environment variable is set. The VXTRACE
 * overloads differ only in the printf pattern they hand to writeLine, which opens the file to
 * append, writes one line and closes it again. VXTRACE_INIT empties the file and writes a header,
 * so it belongs before the first trace line of a session. When the file cannot be opened the text
 * is dropped silently.
 */
#include "handover/VxTraceFile.h"

#include <QByteArray>
#include <QFile>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

// Opens the trace file for writing without following a symbolic link, and
// only when it is a regular file of this user, so that nobody can plant a
// link or a file in /tmp that makes us write elsewhere.
FILE *openTraceFile(bool truncate)
{
    int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND);
    int fd = ::open(vxTraceFilePath(), flags, 0600);
    if (fd < 0)
        return nullptr;
    struct stat info;
    // Checked on the open descriptor, not on the path, so the answer holds for the very file that
    // will be written.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return nullptr;
    }
    // From here the FILE owns the descriptor and fclose closes it; only a failed fdopen leaves it
    // to be closed by hand.
    FILE *file = ::fdopen(fd, truncate ? "w" : "a");
    if (!file)
        ::close(fd);
    return file;
}

void writeLine(const char *label, const char *format, ...) __attribute__((format(printf, 2, 3)));

void writeLine(const char *label, const char *format, ...)
{
    if (!vxTraceFileEnabled())
        return;
    FILE *file = openTraceFile(false);
    if (!file)
        return;
    std::fprintf(file, "%s - ", label ? label : "");
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

QByteArray firstLineValue(const char *path, const char *key)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // Without a key the first line, trimmed, is the whole value.
        if (key == nullptr)
            return line.trimmed();
        if (line.startsWith(key)) {
            // The value is what follows the first colon; a matching line without one ends the
            // search with an empty value.
            const int colon = line.indexOf(':');
            return colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed();
        }
    }
    return QByteArray();
}

} // namespace

const char *vxTraceFilePath()
{
    return "/tmp/vxtrace.txt";
}

bool vxTraceFileEnabled()
{
    return std::getenv("VXTRACE") != nullptr;
}

void VXTRACE(const char *label, const char *text)
{
    // Passed as an argument, not as the pattern, so a percent sign in text is printed as it
    // stands.
    writeLine(label, "%s", text ? text : "");
}

void VXTRACE(const char *label, int value)
{
    writeLine(label, "%d", value);
}

void VXTRACE(const char *label, double value)
{
    writeLine(label, "%e", value);
}

void VXTRACE(const char *label, const void *pointer)
{
    writeLine(label, "%p", pointer);
}

void VXTRACE_INIT(const char *session)
{
    if (!vxTraceFileEnabled())
        return;
    FILE *file = openTraceFile(true);
    if (!file)
        return;
    // Zeroed, so the fields print as empty texts should uname fail.
    struct utsname system {};
    ::uname(&system);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // Widen before multiplying: where long has 32 bits, 2000000 pages of 4096 bytes, 8192000000 in
    // all, would overflow.
    const long long physical = static_cast<long long>(::sysconf(_SC_PHYS_PAGES)) * pageSize;
    const long long available = static_cast<long long>(::sysconf(_SC_AVPHYS_PAGES)) * pageSize;
    const QByteArray model = firstLineValue("/sys/devices/virtual/dmi/id/product_name", nullptr);
    const QByteArray megahertz = firstLineValue("/proc/cpuinfo", "cpu MHz");

    std::fprintf(file, "%s new session\n", session ? session : "");
    std::fprintf(file, "System Information\n==================\n");
    std::fprintf(file, "Architecture: %s\n", system.machine);
    std::fprintf(file, "Model: %s\n", model.isEmpty() ? "unknown" : model.constData());
    std::fprintf(file, "Release: %s %s\n", system.sysname, system.release);
    std::fprintf(file, "Processors: %ld\n", ::sysconf(_SC_NPROCESSORS_ONLN));
    std::fprintf(file, "Processor MHz: %s\n", megahertz.isEmpty() ? "unknown" : megahertz.constData());
    std::fprintf(file, "Physical memory: %lld\n", physical);
    std::fprintf(file, "Available memory: %lld\n", available);
    std::fprintf(file, "==================\n");
    std::fclose(file);
}
