#include "app/VXFirstTimeUI.h"
#include "ImageFileFixture.h"
#include "ModalBoxCloser.h"
#include "ModalSteps.h"
#include "StandardProfiles.h"

#include "app/VxStartup.h"
#include "panel/VxStyle.h"
#include "window/VxMainWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// The external-editor run reads its file and writes it back through the
// program's image reader and writer; Save As reports a failed write.
class TestEditorFileRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void deepAdobeTiffComesBackDeepWithItsProfile();
    void failedSaveAsIsShown();
};

void TestEditorFileRoundTrip::initTestCase()
{
    VxStartup::initResources();
    VxStartup::setIdentity(*qApp, new VxStyle);
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
    VxMainWindow::setFolders(QStringLiteral(FACETRA_BUILD_DIR "/bin"), QStringLiteral(FACETRA_BUILD_DIR "/Resources"));
}

void TestEditorFileRoundTrip::deepAdobeTiffComesBackDeepWithItsProfile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.tif"));
    const std::vector<uint8_t> adobe = standardProfileBytes(StandardProfile::AdobeRgb);
    const cv::Mat stored = fixture::pattern(64, 48, 3, CV_16U, true);
    QVERIFY(fixture::write(path, stored, [&](OIIO::ImageSpec &s) {
        s.attribute("ICCProfile", OIIO::TypeDesc(OIIO::TypeDesc::UINT8, int(adobe.size())), adobe.data());
        s.attribute("Orientation", 6);
        s.attribute("Compression", "lzw");
    }));

    VxMainWindow window;
    window.EditorMode = VxMainWindow::ExternalEditorMode;
    emit window.editorModeChanged(VxMainWindow::ExternalEditorMode);
    QVERIFY(window.openImage(path));
    window.show();
    QSignalSpy closed(&window, &VxMainWindow::windowClosed);
    window.okClicked();
    QCOMPARE(closed.count(), 1);

    OIIO::ImageSpec spec;
    const cv::Mat written = fixture::read(path, &spec);
    QCOMPARE(spec.format, OIIO::TypeDesc(OIIO::TypeDesc::UINT16));
    QCOMPARE(spec.nchannels, 3);
    QCOMPARE(written.cols, 64);
    QCOMPARE(written.rows, 48);
    QCOMPARE(spec.get_int_attribute("Orientation"), 6);
    QCOMPARE(spec.get_string_attribute("Compression"), std::string("lzw"));
    const OIIO::ParamValue *icc = spec.find_attribute("ICCProfile");
    QVERIFY(icc);
    QCOMPARE(QByteArray(static_cast<const char *>(icc->data()), int(icc->type().size())),
             QByteArray(reinterpret_cast<const char *>(adobe.data()), int(adobe.size())));
    // The effect ran: the picture changed, and still uses the 16-bit range.
    QVERIFY(cv::norm(written, stored, cv::NORM_INF) > 0);
    cv::Mat low;
    written.convertTo(low, CV_8U, 1.0 / 257.0);
    cv::Mat back;
    low.convertTo(back, CV_16U, 257.0);
    QVERIFY(cv::norm(written, back, cv::NORM_INF) > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 5000);
}

void TestEditorFileRoundTrip::failedSaveAsIsShown()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.png"));
    QVERIFY(fixture::write(source, fixture::pattern(40, 30, 3, CV_8U)));
    const QString folder = dir.filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkpath(folder));

    VxMainWindow window;
    // The stand-alone window refuses to run alone one second after it is
    // made; Save As is tried after that refusal, so its box is not the report.
    {
        ModalBoxCloser refusal;
        QTest::qWait(1200);
    }
    QVERIFY(window.openImage(source));
    // Choose a name, accept the PNG options after the folder went away, read the report.
    ModalSteps steps;
    steps.then([&](QDialog *files) {
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = files->findChild<QDialogButtonBox *>();
        if (!name || !buttons)
            return files->reject();
        name->setText(folder + QStringLiteral("/out.png"));
        buttons->buttons().first()->click();
    });
    steps.then([&](QDialog *options) {
        QDir(folder).removeRecursively();
        options->accept();
    });
    steps.then([](QDialog *box) { box->accept(); });
    window.okClicked();
    QTRY_COMPARE_WITH_TIMEOUT(steps.seen.size(), 3, 20000);
    QCOMPARE(steps.seen.mid(0, 2), (QStringList{QStringLiteral("QFileDialog"), QStringLiteral("VxSavePNGDialog")}));
    QCOMPARE(steps.boxTexts.size(), 1);
    const QString report = steps.boxTexts.first();
    QVERIFY2(report.startsWith(QStringLiteral("The image could not be saved.")), qPrintable(report));
    QVERIFY(report.contains(QStringLiteral("out.png")));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/out.png")));
}

QTEST_MAIN(TestEditorFileRoundTrip)
#include "tst_editor_file_round_trip.moc"
