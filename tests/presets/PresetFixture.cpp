/*
 * Gives preset tests fakes whose effects can be read back, and helpers for their data. The fakes
 * record calls in public lists and counters, and FakeHost hands rendering and colour conversion to
 * its FakeOwner, so those records gather there. The helpers build parameters, read and write whole
 * files, and capture what a call sends to the error stream.
 */
#include "PresetFixture.h"

#include "engine/VXFilterParamDetails.h"
#include "presets/PresetItem.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

QImage FakeOwner::procPresetThumbView(PresetItem *)
{
    ++renders;
    return picture;
}

void FakeOwner::prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination)
{
    // Source bytes are read as blue, green, red, alpha: 10, 20, 30, 255 is logged as QColor(30,
    // 20, 10) and written as 30, 20, 10, 255.
    converted << QColor(source[2], source[1], source[0]);
    destination[0] = source[2];
    destination[1] = source[1];
    destination[2] = source[0];
    destination[3] = source[3];
}

void FakeHost::applySnapshot(PresetItem *item)
{
    appliedRecords << item->m_params;
}

QMap<QString, VXFilterParamGroup *> FakeHost::feParams()
{
    QMap<QString, VXFilterParamGroup *> copies;
    // No pointer to the copies is kept here, so the caller has to delete them.
    for (auto group = groups.cbegin(); group != groups.cend(); ++group)
        copies.insert(group.key(), new VXFilterParamGroup(group.value()));
    return copies;
}

void FakeHost::doProgressProc(long done, long total)
{
    progress.append(qMakePair(done, total));
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QProgressDialog *>(widget);
        if (dialog && dialog->isVisible()) {
            const QString label = dialog->findChild<QLabel *>()->text();
            // Only a change of label is recorded: A, A, B, A gives A, B, A.
            if (dialogLabels.isEmpty() || dialogLabels.last() != label)
                dialogLabels << label;
        }
    }
}

QByteArray capturedStderr(const std::function<void()> &call)
{
    QTemporaryFile file;
    if (!file.open())
        return QByteArray("cannot capture");
    // Text still buffered from before the call must go to the real stream, not into the capture.
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file.handle(), 2);
    call();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // The duplicated descriptor shares the file's offset, which now stands after the captured
    // text.
    file.seek(0);
    return file.readAll();
}

VXFilterParamDetails param(const QString &name, const QString &kind, float min, float max, float value,
                           const QString &choice)
{
    VXFilterParamDetails p;
    p.name = name;
    p.kind = kind;
    p.min = min;
    p.max = max;
    p.value = value;
    p.choice = choice;
    return p;
}

QString testDataPath(const QString &name)
{
    return QStringLiteral(FACETRA_PRESETS_TEST_DATA "/") + name;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one give the same result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}
