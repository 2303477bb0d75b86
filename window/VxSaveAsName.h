#pragma once

#include <QString>

// The name Save As proposes for the opened file ("<name>-Edit" in the chosen
// folder) and the file name it makes of the user's answer: a name without a
// suffix, or the proposal left as it was, gets the suffix of the format
// chosen in the dialog.
class VxSaveAsName {
public:
    VxSaveAsName(const QString &currentFile, const QString &folder);

    QString proposal() const { return m_proposal; }
    // The JPEG, TIFF and PNG filters of the dialog.
    static QString filters();
    // The filter of the opened file's format; JPEG for any other.
    QString initialFilter() const { return m_initialFilter; }
    QString fileName(const QString &answer, const QString &filter) const;

private:
    QString m_proposal;
    QString m_initialFilter;
};
