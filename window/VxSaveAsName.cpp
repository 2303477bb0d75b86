/*
 * Turns the opened file and the chosen folder into a proposed name, then turns the dialog's answer
 * into the final file name. One table of formats drives the filter list, the preselected filter
 * and the suffix added, and a chosen format is recognised by comparing translated filter texts.
 */
#include "window/VxSaveAsName.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace {

// Filter texts, the suffix each one writes, and the suffixes of its format.
struct SaveFormat {
    const char *filter;
    const char *suffix;
    const char *suffixes;
};

const SaveFormat kFormats[] = {
    {QT_TRANSLATE_NOOP("VxMainWindow", "Images (*.jpg)"), "jpg", "jpg jpeg"},
    {QT_TRANSLATE_NOOP("VxMainWindow", "Images(*.tiff *.tif)"), "tiff", "tiff tif"},
    {QT_TRANSLATE_NOOP("VxMainWindow", "Images(*.png)"), "png", "png"},
};

QString filterText(const SaveFormat &format)
{
    return QCoreApplication::translate("VxMainWindow", format.filter);
}

} // namespace

VxSaveAsName::VxSaveAsName(const QString &currentFile, const QString &folder)
    : m_proposal(folder + QLatin1Char('/') + QFileInfo(currentFile).completeBaseName() + QStringLiteral("-Edit"))
    , m_initialFilter(filterText(kFormats[0]))
{
    const QString suffix = QFileInfo(currentFile).suffix().toLower();
    for (const SaveFormat &format : kFormats) {
        // Whole entries are compared: "photo.JPEG" gives "jpeg", found in "jpg jpeg". A file
        // without a suffix matches none and keeps the first filter.
        if (QString::fromLatin1(format.suffixes).split(QLatin1Char(' ')).contains(suffix))
            m_initialFilter = filterText(format);
    }
}

QString VxSaveAsName::filters()
{
    QStringList texts;
    for (const SaveFormat &format : kFormats)
        texts << filterText(format);
    return texts.join(QStringLiteral(";; "));
}

QString VxSaveAsName::fileName(const QString &answer, const QString &filter) const
{
    // An empty answer stays empty. For "photo.v2.jpg" the proposal ends in "photo.v2-Edit", where
    // "v2-Edit" would pass for a suffix, hence the comparison with the proposal.
    if (answer.isEmpty() || (!QFileInfo(answer).suffix().isEmpty() && answer != m_proposal))
        return answer;
    for (const SaveFormat &format : kFormats) {
        if (filterText(format) == filter)
            return answer + QLatin1Char('.') + QLatin1String(format.suffix);
    }
    return answer + QLatin1Char('.') + QLatin1String(kFormats[0].suffix);
}
