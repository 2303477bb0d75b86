#pragma once

#include <QString>

// Puts a file's new bytes down whole before anything replaces the old file:
// they go into a temporary file beside the real file (a symbolic link is
// written through, not replaced), are flushed to the disk and checked, and
// only then is the temporary file renamed over the real one. A failure leaves
// the old file as it was and no temporary file behind. The folder of each
// temporary file is listed in the program's data folder while the file may
// exist, so that one left by a killed program is removed at a later start.
class VxFileReplacer {
public:
    // False with the reason in error (read-only file, full disk, ...).
    static bool replace(const QString &path, const char *data, qint64 size, QString *error);
    // Removes the temporary files of saves whose program has ended.
    static void removeLeftovers();
};
