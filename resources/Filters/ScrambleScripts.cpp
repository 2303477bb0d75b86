// Build step: stores a readable effect script the way the program reads it,
// scrambled with the program's own routine.
//   facetra-scramble <script.js> <installed.js>
#include "engine/VXFilterLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cstdio>

namespace {

// Answers the exit code, so main can report and leave in one statement.
int fail(const QString &text)
{
    std::fprintf(stderr, "facetra-scramble: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // The program's own name counts as the first argument, hence three for two paths.
    if (argc != 3)
        return fail(QStringLiteral("usage: facetra-scramble <script.js> <installed.js>"));
    const QString sourcePath = QFile::decodeName(argv[1]);
    const QString targetPath = QFile::decodeName(argv[2]);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail(sourcePath + QStringLiteral(": ") + source.errorString());
    const QByteArray bytes = source.readAll();
    // Scripts are ASCII: every character then survives the round trip.
    for (int i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed: 0xC3 would then be negative and pass the test against 0x80.
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        if (byte >= 0x80 || byte == 0)
            return fail(QStringLiteral("%1: byte %2 is not ASCII text").arg(sourcePath).arg(i));
    }
    const QString text = QString::fromLatin1(bytes);
    const QString stored = VXFilterLoader::encryptDecrypt(text);
    // Reading uses the same routine, so applying it twice has to give the text back. This is
    // checked before the target is touched.
    if (VXFilterLoader::encryptDecrypt(stored) != text)
        return fail(sourcePath + QStringLiteral(": the scrambled text does not read back"));

    if (!QDir().mkpath(QFileInfo(targetPath).absolutePath()))
        return fail(targetPath + QStringLiteral(": cannot create its folder"));
    // QSaveFile replaces the target only in commit, so a failed run leaves an earlier file as it
    // was. Scrambled characters may take several UTF-8 bytes, so write is tested only for its
    // negative error value.
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly) || target.write(stored.toUtf8()) < 0 || !target.commit())
        return fail(targetPath + QStringLiteral(": ") + target.errorString());
    return 0;
}
