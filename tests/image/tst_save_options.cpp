/*
 * Checks the JPEG, TIFF and PNG option dialogs and the path handling of Workspace: the words a
 * dialog reports, its layout, the option map filled for a save, and the rules for suffixes and
 * filters. Dialogs that block their caller are driven by ModalSteps, so a step has to be queued
 * before the call that opens the dialog. Options are chosen and compared by their stored English
 * words, while the shown texts may be translated. The program's style, style sheet and font are
 * installed once before the tests, because the layout measurements depend on them.
 */
#include "ModalSteps.h"

#include "app/VxStartup.h"
#include "app/VxStyleSheet.h"
#include "image/VxSaveJPEGDialog.h"
#include "image/VxSavePNGDialog.h"
#include "image/VxSaveTIFFDialog.h"
#include "image/Workspace.h"
#include "panel/VxStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTranslator>
#include <QtTest>

namespace {

// Selects by the item's stored data, not its label, so it works in a translated dialog as well.
// The list number is the position among the dialog's combo boxes as findChildren returns them.
void pick(QWidget *dialog, int list, const QString &word)
{
    // value() gives null when the dialog has fewer lists, which the next check reports instead of
    // a crash.
    auto *combo = dialog->findChildren<QComboBox *>().value(list);
    QVERIFY(combo);
    // findData returns -1 for an unknown word, which leaves the list without a selection.
    combo->setCurrentIndex(combo->findData(word));
}

// Pretends to translate every text, so shown texts differ from stored words.
class Shouting : public QTranslator {
public:
    // A QTranslator with no file loaded calls itself empty; this one has no file but does supply
    // texts.
    bool isEmpty() const override { return false; }
    // Context and disambiguation are ignored, so any source text is changed: "PNG Options" becomes
    // "PNG OPTIONS!".
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QString::fromUtf8(source).toUpper() + QStringLiteral("!");
    }
};

using Options = QMap<QString, QString>;

} // namespace

class TestSaveOptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void defaults();
    void dialogLayouts();
    void jpegFormatStaysExclusive();
    void chosenOptions_data();
    void chosenOptions();
    void translatedDialogsGiveEnglishWords();
    void filePath();
    void saveSuffixRules_data();
    void saveSuffixRules();
    void saveDialog();
    void openDialogCancelled();
};

// Qt Test runs this slot once, before the other tests.
void TestSaveOptions::initTestCase()
{
    // The program's look: its style, style sheet and font.
    VxStartup::initResources();
    VxStartup::setIdentity(*qApp, new VxStyle);
    // Paths starting with ":/" are Qt resources, so both reads come after initResources().
    QFile styleSheet(QStringLiteral(":/qss/vxstylesheet_mac.qss"));
    qApp->setStyleSheet(VxStyleSheet::read(styleSheet));
    QFile font(QStringLiteral(":/fonts/OpenSans-Semibold.ttf"));
    QApplication::setFont(VxStartup::readApplicationFont(font, VxStartup::DefaultFontSize));
}

// The dialogs are not shown, so these values must already be set by their constructors. The
// getters give stored words such as DEFAULT and PNG_NONE, which need not match a label.
void TestSaveOptions::defaults()
{
    VxSaveJPEGDialog jpeg;
    QCOMPARE(jpeg.getImageQualityLevel(), QStringLiteral("Maximum"));
    QCOMPARE(jpeg.getFormatOption(), QStringLiteral("Optimized"));
    QCOMPARE(jpeg.getColorProfile(), QStringLiteral("sRGB IEC61966-2.1"));
    VxSaveTIFFDialog tiff;
    QCOMPARE(tiff.getImCompression(), QStringLiteral("DEFAULT"));
    QCOMPARE(tiff.getDepth(), QStringLiteral("16 bits"));
    QCOMPARE(tiff.getColorProfile(), QStringLiteral("sRGB IEC61966-2.1"));
    VxSavePNGDialog png;
    QCOMPARE(png.getImCompression(), QStringLiteral("DEFAULT"));
    QCOMPARE(png.getInterlace(), QStringLiteral("PNG_NONE"));
    QCOMPARE(png.getDepth(), QStringLiteral("16 bits"));
    QCOMPARE(png.getColorProfile(), QStringLiteral("sRGB IEC61966-2.1"));
}

void TestSaveOptions::dialogLayouts()
{
    VxSaveJPEGDialog jpeg;
    VxSaveTIFFDialog tiff;
    VxSavePNGDialog png;
    const std::pair<QDialog *, QString> dialogs[] = {
        {&jpeg, QStringLiteral("JPEG Options")}, {&tiff, QStringLiteral("TIFF Options")}, {&png, QStringLiteral("PNG Options")}};
    for (const auto &[dialog, title] : dialogs) {
        QCOMPARE(dialog->windowTitle(), title);
        QVERIFY(dialog->isModal());
        dialog->show();
        // Sizes and positions are measured after the window is exposed, when the layout has been
        // applied.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Every list shows its longest item whole, and nothing leaves the dialog.
        for (QWidget *child : dialog->findChildren<QWidget *>()) {
            // A hidden child has no meaningful place in the layout, so its rectangle is not
            // judged.
            if (!child->isVisible())
                continue;
            // mapTo() converts through all parents in between, so a child nested in a group is
            // also checked against the dialog itself.
            const QRect inDialog(child->mapTo(dialog, QPoint(0, 0)), child->size());
            QVERIFY2(dialog->rect().contains(inDialog), qPrintable(title + QLatin1Char(' ') + child->metaObject()->className()));
        }
        for (QComboBox *list : dialog->findChildren<QComboBox *>()) {
            QVERIFY(!list->isEditable());
            // The option carries the list's real size and state to the style, which then reports
            // how much width remains for text beside the arrow. Passing the list as the last
            // argument lets style sheet rules count.
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.subControls = QStyle::SC_All;
            const int field =
                list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
            // All items are measured, not just the current one, since the user may select any. A
            // text 100 pixels wide needs a field of at least 108.
            for (int i = 0; i < list->count(); ++i)
                // The label is drawn a few pixels in from the field's edges.
                QVERIFY2(list->fontMetrics().horizontalAdvance(list->itemText(i)) + 8 <= field,
                         qPrintable(title + QLatin1Char(' ') + list->itemText(i)));
        }
    }
}

void TestSaveOptions::jpegFormatStaysExclusive()
{
    VxSaveJPEGDialog jpeg;
    const QList<QCheckBox *> boxes = jpeg.findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 2);
    // A click would normally clear a checked box; here it must stay checked, so that one format is
    // chosen at all times.
    boxes[0]->click(); // the checked one
    QVERIFY(boxes[0]->isChecked());
    QCOMPARE(jpeg.getFormatOption(), QStringLiteral("Optimized"));
    // Choosing the second box must clear the first, and the reported word follows the box.
    boxes[1]->click();
    QVERIFY(!boxes[0]->isChecked());
    QCOMPARE(jpeg.getFormatOption(), QStringLiteral("Progressive"));
}

void TestSaveOptions::chosenOptions_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("result");
    QTest::addColumn<Options>("expected");
    // The capital suffix also tests that the format is recognised whatever the case.
    const QString jpg = QStringLiteral("/a/out.JPG");
    QTest::newRow("JPEG defaults") << jpg << true << true
                                   << Options{{"FILE_URL", jpg}, {"IMAGE_FORMAT", "JPEG"}, {"JPEG_QUALITY", "Maximum"},
                                              {"JPEG_FORMAT", "Optimized"}, {"COLOR_SPACE", "sRGB IEC61966-2.1"}};
    // On cancel the map still holds the file's path, but no format and no option of the dialog.
    QTest::newRow("JPEG cancelled") << jpg << false << false << Options{{"FILE_URL", jpg}};
    const QString tif = QStringLiteral("/a/out.tif");
    QTest::newRow("TIFF changed") << tif << true << true
                                  << Options{{"FILE_URL", tif}, {"IMAGE_FORMAT", "TIFF"}, {"TIFF_COMPRESSION", "LZW"},
                                             {"TIFF_BITDEPTH", "8 bits"}, {"COLOR_SPACE", "Adobe RGB(1998)"}};
    const QString png = QStringLiteral("/a/out.png");
    // The interlace choice is not touched by the step, so its default must reach the map beside
    // the changed values.
    QTest::newRow("PNG changed") << png << true << true
                                 << Options{{"FILE_URL", png}, {"IMAGE_FORMAT", "PNG"},
                                            {"PNG_COMPRESSION", "Best Compression"}, {"PNG_INTERLACE", "PNG_NONE"},
                                            {"PNG_BITDEPTH", "8 bits"}, {"COLOR_SPACE", "Adobe RGB(1998)"}};
    QTest::newRow("PNG cancelled") << png << false << false << Options{{"FILE_URL", png}};
    const QString bmp = QStringLiteral("/a/out.bmp");
    // The call succeeds at once with the path alone; the accept column has no effect in this row.
    QTest::newRow("other suffix: no dialog") << bmp << true << true << Options{{"FILE_URL", bmp}};
}

void TestSaveOptions::chosenOptions()
{
    QFETCH(QString, file);
    QFETCH(bool, accept);
    // The alias matters in this macro: the comma inside QMap<QString, QString> would split its
    // arguments.
    QFETCH(Options, expected);
    ModalSteps steps;
    // The lambda runs while chooseOptions() is blocked in its dialog, so the locals it refers to
    // are still alive.
    steps.then([&](QDialog *dialog) {
        // The JPEG rows end in capital JPG and keep their defaults. The comparison is
        // case-sensitive.
        if (accept && !file.endsWith(QLatin1String("JPG"))) {
            // A row has just one of the two keys, so the inner lookup serves as fallback: the TIFF
            // row gives LZW, the PNG row Best Compression.
            pick(dialog, 0, expected.value(QStringLiteral("TIFF_COMPRESSION"),
                                           expected.value(QStringLiteral("PNG_COMPRESSION"))));
            // Both dialogs keep the same order of lists: compression, depth, colour profile.
            pick(dialog, 1, QStringLiteral("8 bits"));
            pick(dialog, 2, QStringLiteral("Adobe RGB(1998)"));
        }
        accept ? dialog->accept() : dialog->reject();
    });
    Options options;
    // QTEST reads the expected value from the named column itself, so result needs no QFETCH.
    QTEST(VxSaveOptionsDialog::chooseOptions(file, options), "result");
    QCOMPARE(options, expected);
    // One dialog must have appeared in the accepted and the cancelled rows alike, and none for the
    // .bmp file.
    QCOMPARE(steps.seen.size(), file.endsWith(QLatin1String(".bmp")) ? 0 : 1);
    // Waits until no modal window is left, so that the next row does not start under this one's
    // dialog.
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 6000);
}

void TestSaveOptions::translatedDialogsGiveEnglishWords()
{
    Shouting shouting;
    // The translator is present just while the dialog is built. The texts it gave stay in place
    // after removal, as the title check shows.
    QCoreApplication::installTranslator(&shouting);
    VxSavePNGDialog png;
    QCoreApplication::removeTranslator(&shouting);
    QCOMPARE(png.windowTitle(), QStringLiteral("PNG OPTIONS!"));
    pick(&png, 0, QStringLiteral("No Compression"));
    // The same item shows the translated text here and gives the untranslated word below; saving
    // relies on the latter.
    QCOMPARE(png.findChildren<QComboBox *>().value(0)->currentText(), QStringLiteral("NO COMPRESSION!"));
    QCOMPARE(png.getImCompression(), QStringLiteral("No Compression"));
    QCOMPARE(png.getColorProfile(), QStringLiteral("sRGB IEC61966-2.1"));
}

void TestSaveOptions::filePath()
{
    Workspace workspace;
    QSignalSpy changed(&workspace, &Workspace::filePathChanged);
    workspace.setFilePath(QStringLiteral("/a/b/photo.tar.gz"));
    // Setting the same path again must not emit the signal.
    workspace.setFilePath(QStringLiteral("/a/b/photo.tar.gz"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("/a/b/photo.tar.gz"));
    // Only the part after the last dot counts, in capitals: tar.gz gives GZ.
    QCOMPARE(workspace.getFileExtension(), QStringLiteral("GZ"));
    QCOMPARE(workspace.getSaveFileExtension(), QStringLiteral("GZ"));
    QCOMPARE(workspace.property("filePath").toString(), QStringLiteral("/a/b/photo.tar.gz"));
    // Writing through the Qt property must emit the signal as the setter does. The dot in the
    // directory b.c must not be taken for a suffix.
    workspace.setProperty("filePath", QStringLiteral("/a/b.c/photo"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(workspace.getFileExtension(), QString());

    Workspace::metaInfo().insert(QStringLiteral("k"), 1);
    // Must report success and leave the static map empty, whatever was put in before.
    QVERIFY(Workspace::setMetaInfo());
    QVERIFY(Workspace::metaInfo().isEmpty());
}

void TestSaveOptions::saveSuffixRules_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("startPath");
    QTest::addColumn<QString>("preselected");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("result");
    // No save filter covers .bmp, so the suffix is cut from the starting name and JPEG is
    // preselected. The chosen name has no suffix and takes the one of the PNG filter.
    QTest::newRow("bmp to png") << "/a/pic.bmp" << "/a/pic" << "JPEG (*.jpg)" << "/a/out" << "PNG (*.png)" << "/a/out.png";
    // Just the final .bmp is replaced; the directory named bmp stays. The filter reads *.tif, yet
    // the suffix written is .tiff.
    QTest::newRow("only the last suffix") << "/a/pic.TIFF" << "/a/pic.TIFF" << "TIFF (*.tif)" << "/a/bmp/out.bmp"
                                          << "TIFF (*.tif)" << "/a/bmp/out.tiff";
    // A suffix that can be saved wins over the filter, and its spelling is kept.
    QTest::newRow("known suffix kept") << "/a/pic.png" << "/a/pic.png" << "PNG (*.png)" << "/a/out.JPEG"
                                       << "PNG (*.png)" << "/a/out.JPEG";
    QTest::newRow("no suffix, JPEG") << "/a/pic" << "/a/pic" << "JPEG (*.jpg)" << "/a/out" << "JPEG (*.jpg)"
                                     << "/a/out.jpg";
}

void TestSaveOptions::saveSuffixRules()
{
    QFETCH(QString, start);
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QTEST(Workspace::saveStartPath(start), "startPath");
    QTEST(Workspace::saveFilterFor(start), "preselected");
    QTEST(Workspace::withSaveSuffix(chosen, filter), "result");
}

void TestSaveOptions::saveDialog()
{
    QTemporaryDir dir;
    Workspace workspace;
    // The directory is new and holds no out.png, so no question about overwriting can interrupt
    // the save.
    workspace.setFilePath(dir.filePath(QStringLiteral("pic.bmp")));
    QString shownFilter;
    ModalSteps steps;
    steps.then([&](QDialog *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // Read before the filter is changed, since the preselection is what the test compares
        // later.
        shownFilter = dialog->selectedNameFilter();
        dialog->selectNameFilter(QStringLiteral("PNG (*.png)"));
        // This is the object name inside Qt's own file dialog; a native system dialog has no such
        // child.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Typed without a suffix, so the .png in the result must come from the selected filter.
        name->setText(dir.filePath(QStringLiteral("out")));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        buttons->buttons().first()->click();
    });
    QCOMPARE(workspace.getSaveFileNameUsingDlg(), dir.filePath(QStringLiteral("out.png")));
    QCOMPARE(shownFilter, QStringLiteral("JPEG (*.jpg)"));
    // The chosen name, suffix included, also becomes the workspace's path.
    QCOMPARE(workspace.filePath(), dir.filePath(QStringLiteral("out.png")));

    // Cancel (the dialog beyond the steps): nothing chosen, the path stays.
    QCOMPARE(workspace.getSaveFileNameUsingDlg(), QString());
    QCOMPARE(workspace.filePath(), dir.filePath(QStringLiteral("out.png")));
}

void TestSaveOptions::openDialogCancelled()
{
    Workspace workspace;
    workspace.setFilePath(QStringLiteral("/tmp/photo.jpg"));
    QStringList filters;
    ModalSteps steps;
    steps.then([&](QDialog *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // Copied out during the step, while the dialog is known to exist.
        filters = dialog->nameFilters();
        dialog->reject();
    });
    // Cancelling gives an empty name and must leave the current path alone.
    QCOMPARE(workspace.getOpenFileNameUsingDlg(), QString());
    QCOMPARE(workspace.filePath(), QStringLiteral("/tmp/photo.jpg"));
    QCOMPARE(filters.size(), 5);
    QVERIFY(filters.last().startsWith(QStringLiteral("RAW-Experimental (*.bay")));
}

QTEST_MAIN(TestSaveOptions)
#include "tst_save_options.moc"
