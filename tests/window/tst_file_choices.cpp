/*
 * Exercises the recent-file list kept in the settings, the name and filter Save As proposes, and
 * the choice of which dragged URLs count as an image. Each _data slot fills the table for the slot
 * it is named after. The recent-file tests create real files in a temporary folder, since vanished
 * files drop out of the list, while the naming and drag tests use made-up paths. The last test
 * sends hand-made drag events to a shown preview area and watches its signals.
 */
#include "window/VxDropZone.h"
#include "window/VxPreviewArea.h"
#include "window/VxRecentFiles.h"
#include "window/VxSaveAsName.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

// What the window decides about files before it touches one: the recent-file
// list, the name Save As writes, and which drags the preview takes.
class TestFileChoices : public QObject {
    Q_OBJECT
private slots:
    void init();
    void recentFilesNewestFirstOnce_data();
    void recentFilesNewestFirstOnce();
    void recentFilesDropVanishedFiles();
    void saveAsName_data();
    void saveAsName();
    void dragAccepted_data();
    void dragAccepted();
    void dropOnPreview_data();
    void dropOnPreview();
};

namespace {

// Creates an empty file, or empties an existing one, and returns its full path. The same name in
// the same folder gives the same path again, so expected lists can be built by calling it a second
// time.
QString touch(const QTemporaryDir &dir, const QString &name)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    return file.fileName();
}

std::unique_ptr<QMimeData> uris(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    // An entry with "://" is taken as a complete URL, anything else as a local path: "/p/a.jpg"
    // becomes a file URL, while the https row stays a web address.
    for (const QString &path : paths)
        urls << (path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

} // namespace

void TestFileChoices::init()
{
    // Qt Test runs this before each data row as well, so the list stored by one row cannot turn up
    // in the next one's comparison.
    QSettings().remove(QStringLiteral("recentFiles"));
}

void TestFileChoices::recentFilesNewestFirstOnce_data()
{
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("newest first") << QStringList{"a", "b", "c"} << QStringList{"c", "b", "a"};
    // Opening a again moves its entry instead of adding a second one: a, b, a is listed as a, b.
    QTest::newRow("opened again moves to the front") << QStringList{"a", "b", "a"} << QStringList{"a", "b"};
    QTest::newRow("same file twice") << QStringList{"a", "a"} << QStringList{"a"};
    // Thirteen files, one more than the menu shows. The list itself must keep all of them, so "1"
    // is still expected in files() although it gets no action.
    QTest::newRow("more than the menu shows")
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}
        << QStringList{"13", "12", "11", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
}

void TestFileChoices::recentFilesNewestFirstOnce()
{
    QFETCH(QStringList, opened);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    auto paths = [&](const QStringList &names) {
        QStringList out;
        for (const QString &name : names)
            out << touch(dir, name + QStringLiteral(".png"));
        return out;
    };
    {
        // Scoped so that this object is gone before the next one is built, which can then know the
        // files only from the stored settings.
        VxRecentFiles recent;
        for (const QString &path : paths(opened))
            recent.add(path);
        QCOMPARE(recent.files(), paths(listed));
    }
    // The next start offers the same list; the menu shows the first twelve.
    VxRecentFiles next;
    QCOMPARE(next.files(), paths(listed));
    QList<QAction *> actions;
    QObject owner;
    for (int i = 0; i < VxRecentFiles::kShown; ++i)
        actions << new QAction(&owner);
    // One call must both label the actions that have a file and hide the rest. With a and b
    // listed, the first two read "&1 a.png" and "&2 b.png" and the others are invisible.
    next.fillActions(actions);
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->isVisible(), i < listed.size());
        if (i < listed.size()) {
            QCOMPARE(actions[i]->text(), QStringLiteral("&%1 %2.png").arg(i + 1).arg(listed[i]));
            // The label shows only the file name, so the full path has to travel in the action's
            // data.
            QCOMPARE(actions[i]->data().toString(), paths(listed)[i]);
        }
    }
}

void TestFileChoices::recentFilesDropVanishedFiles()
{
    QTemporaryDir dir;
    const QString kept = touch(dir, QStringLiteral("kept.jpg"));
    const QString gone = touch(dir, QStringLiteral("gone.jpg"));
    VxRecentFiles recent;
    recent.add(kept);
    recent.add(gone);
    // Deleted after it was recorded as the newest entry, so kept.jpg has to move up to number 1
    // and the second action has to be hidden.
    QVERIFY(QFile::remove(gone));
    QObject owner;
    QList<QAction *> actions{new QAction(&owner), new QAction(&owner)};
    recent.fillActions(actions);
    QCOMPARE(recent.files(), QStringList{kept});
    QCOMPARE(actions[0]->text(), QStringLiteral("&1 kept.jpg"));
    QVERIFY(!actions[1]->isVisible());
    QCOMPARE(VxRecentFiles().files(), QStringList{kept}); // the stored list shrank too
}

void TestFileChoices::saveAsName_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("initialFilter");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    const QString jpeg = QStringLiteral("Images (*.jpg)");
    const QString tiff = QStringLiteral("Images(*.tiff *.tif)");
    const QString png = QStringLiteral("Images(*.png)");
    // The TIFF that was opened only decides the filter offered first. The suffix comes from the
    // filter chosen in the end, so photo-Edit becomes photo-Edit.png.
    QTest::newRow("proposal takes the chosen format's suffix")
        << "/in/photo.tif" << tiff << "/out/photo-Edit" << png << "/out/photo-Edit.png";
    QTest::newRow("jpeg opened, jpeg kept") << "/in/photo.JPEG" << jpeg << "/out/photo-Edit" << jpeg
                                            << "/out/photo-Edit.jpg";
    QTest::newRow("tiff filter writes tiff") << "/in/a.png" << png << "/out/b" << tiff << "/out/b.tiff";
    // A typed image suffix wins over the chosen filter: b.bmp is not turned into b.bmp.png, nor
    // b.jpeg in the next row into b.png.
    QTest::newRow("a suffix of the user's stays") << "/in/a.png" << png << "/out/b.bmp" << png << "/out/b.bmp";
    QTest::newRow("typed jpeg suffix stays") << "/in/a.png" << png << "/out/b.jpeg" << png << "/out/b.jpeg";
    // The part after the dot, "photo-Edit", must not be taken for a suffix of the user's, so .png
    // is still appended.
    QTest::newRow("dotted name left as proposed")
        << "/in/my.photo.png" << png << "/out/my.photo-Edit" << png << "/out/my.photo-Edit.png";
    QTest::newRow("other format opened proposes jpeg") << "/in/a.jp2" << jpeg << "/out/a-Edit" << jpeg
                                                       << "/out/a-Edit.jpg";
}

void TestFileChoices::saveAsName()
{
    QFETCH(QString, current);
    QFETCH(QString, answer);
    QFETCH(QString, filter);
    const VxSaveAsName naming(current, QStringLiteral("/out"));
    // completeBaseName() cuts only the last suffix: /in/my.photo.png gives my.photo, and the
    // proposal is /out/my.photo-Edit.
    QCOMPARE(naming.proposal(), QStringLiteral("/out/") + QFileInfo(current).completeBaseName() + "-Edit");
    // QTEST fetches the expected value from the named column itself, which is why initialFilter
    // and written have no QFETCH above.
    QTEST(naming.initialFilter(), "initialFilter");
    // The filter to start with has to match one entry of the joined list exactly, or a file dialog
    // could not preselect it.
    QVERIFY(VxSaveAsName::filters().split(QStringLiteral(";; ")).contains(naming.initialFilter()));
    QTEST(naming.fileName(answer, filter), "written");
}

void TestFileChoices::dragAccepted_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("jpg") << QStringList{"/p/a.jpg"} << true;
    QTest::newRow("TIFF in any case") << QStringList{"/p/a.TiFf"} << true;
    QTest::newRow("tif") << QStringList{"/p/a.tif"} << true;
    QTest::newRow("jpeg") << QStringList{"/p/a.jpeg"} << true;
    QTest::newRow("PNG") << QStringList{"/p/a.PNG"} << true;
    QTest::newRow("gif refused") << QStringList{"/p/a.gif"} << false;
    QTest::newRow("jp2 refused") << QStringList{"/p/a.jp2"} << false;
    QTest::newRow("no suffix") << QStringList{"/p/photo"} << false;
    // The PNG in second place does not rescue the drag: the first URL is a GIF, so the whole drag
    // is refused.
    QTest::newRow("only the first url counts") << QStringList{"/p/a.gif", "/p/b.png"} << false;
    // The suffix would pass, but the URL names no local file.
    QTest::newRow("web address") << QStringList{"https://example.org/a.png"} << false;
}

void TestFileChoices::dragAccepted()
{
    QFETCH(QStringList, urls);
    QFETCH(bool, accepted);
    const auto data = uris(urls);
    const QString file = VxDropZone::imageFileOf(data.get());
    QCOMPARE(!file.isEmpty(), accepted);
    if (accepted)
        QCOMPARE(file, urls.first());
    // The same path as plain text must be refused even in rows where the URL is accepted.
    QMimeData text;
    text.setText(urls.first());
    QVERIFY(VxDropZone::imageFileOf(&text).isEmpty()); // text without a uri list
}

void TestFileChoices::dropOnPreview_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("drops");
    QTest::addColumn<bool>("opened");
    QTest::newRow("png dropped") << "a.png" << true << true;
    QTest::newRow("gif refused") << "a.gif" << true << false;
    QTest::newRow("drops switched off") << "a.png" << false << false;
}

void TestFileChoices::dropOnPreview()
{
    QFETCH(QString, name);
    QFETCH(bool, drops);
    QFETCH(bool, opened);
    VxPreviewArea view(nullptr);
    view.acceptFileDrops(drops);
    view.show();
    QVERIFY(view.findChild<VxDropZone *>()->isVisible());
    QSignalSpy dropped(&view, &VxPreviewArea::fileDropped);
    QSignalSpy browse(&view, &VxPreviewArea::openFileClicked);
    // The drag events hold only a pointer to this data, so it has to live until both have been
    // sent.
    const auto data = uris({QStringLiteral("/p/") + name});
    const QPoint centre = view.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    QCOMPARE(enter.isAccepted(), opened);
    // Sent even when the enter event was refused, which a real drag would not do, so the drop
    // handler must turn the file away by itself.
    QDropEvent drop(centre, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    QCOMPARE(dropped.count(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(dropped.first().first().toString(), QStringLiteral("/p/") + name);

    // Checked in each row, so the browse button has to work with file drops switched off too.
    QTest::mouseClick(view.findChild<QAbstractButton *>(QStringLiteral("browseButton")), Qt::LeftButton);
    QCOMPARE(browse.count(), 1);
    view.showDropZone(false);
    QVERIFY(!view.findChild<VxDropZone *>()->isVisible());
}

QTEST_MAIN(TestFileChoices)
#include "tst_file_choices.moc"
