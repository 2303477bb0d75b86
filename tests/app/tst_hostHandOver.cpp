#include "app/VXFirstTimeUI.h"
#include "app/VxHostHandOver.h"
#include "app/VxImProc.h"
#include "app/VxStartup.h"
#include "app/VxTrace.h"
#include "handover/CVXIPC.h"
#include "handover/CVXIPCFolder.h"
#include "handover/IPCParams2.h"
#include "panel/VxStyle.h"
#include "window/VxMainWindow.h"
#include "window/program/VxHostMainWindow.h"
#include "window/program/VxWorkspaceDisplayProfile.h"

#include "ModalBoxCloser.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

// The program's side of the hand-over, run in this process against segments
// that the test makes as the host would.
class TestHostHandOver : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void appliesWithoutWindow_data();
    void appliesWithoutWindow();
    void guardBytesWrongInPlaneTwo();
    void unsupportedImageType();
    void planesSmallerThanRecordClaims();
    void cancelInWindow();
    void windowClosedWithoutAnswer();
    void exchangedPresetNeverShowsWindow();
    void noHost();

private:
    // The host's side: segments with a filled record and planes.
    struct Host {
        std::unique_ptr<CVXIPC<IPCParams2>> param;
        std::unique_ptr<CVXIPC<unsigned char>> planes[3];
        std::unique_ptr<CVXIPC<unsigned char>> icc;
        std::unique_ptr<CVXIPC<char>> preset;
        IPCParams2 &record() { return *param->data(); }
    };
    std::unique_ptr<Host> makeHost(int width, int height, int rowBytes, int imageType, uint64_t planeBytes = 0);
    int runHandOver();
    // Calls action on the main window once it is shown.
    void whenWindowShown(std::function<void(VxMainWindow *)> action);
    static bool segmentFileExists(const char *name);

    // Timers of the current test, so none outlives it.
    QTimer *makeTimer(int interval);

    QList<QTimer *> m_timers;
    QByteArray m_user;
    bool m_windowSeen = false;
    // Times the hand-over ran what waits for a shown window (the update check).
    int m_whenShownCalls = 0;
};

void TestHostHandOver::initTestCase()
{
    // A folder of our own, away from a real host and other tests.
    m_user = "facetra-handover-test-" + QByteArray::number(qint64(::getpid()));
    qputenv("USER", m_user);
    VxStartup::initResources();
    VxStartup::setIdentity(*qApp, new VxStyle);
    // The real plug-in and the product's scripts of the build.
    VxMainWindow::setFolders(QStringLiteral(FACETRA_BUILD_DIR "/bin"), QStringLiteral(FACETRA_BUILD_DIR "/Resources"));
}

void TestHostHandOver::cleanupTestCase()
{
    QDir(QString::fromStdString(CVXIPCFolder::perUserPath())).removeRecursively();
}

void TestHostHandOver::init()
{
    m_windowSeen = false;
    m_whenShownCalls = 0;
    // The first-run tips would stand over the window under test.
    VXFirstTimeUI::setShowsAtStartup(false);
}

void TestHostHandOver::cleanup()
{
    qDeleteAll(m_timers);
    m_timers.clear();
    VxStartup::releaseRunObjects();
}

QTimer *TestHostHandOver::makeTimer(int interval)
{
    auto *timer = new QTimer;
    timer->setInterval(interval);
    m_timers << timer;
    return timer;
}

std::unique_ptr<TestHostHandOver::Host> TestHostHandOver::makeHost(int width, int height, int rowBytes,
                                                                   int imageType, uint64_t planeBytes)
{
    auto host = std::make_unique<Host>();
    host->param = std::make_unique<CVXIPC<IPCParams2>>(IPC_SEGMENT_PARAM, 1);
    IPCParams2 &r = host->record();
    std::memset(&r, 0, sizeof r);
    std::memset(r.message, 'Z', sizeof r.message);
    r.status = 0xee;
    r.width = width;
    r.height = height;
    r.rowBytes = rowBytes;
    r.imageType = imageType;
    r.verifyMemory = 1;
    r.params = piParamDefaults();
    r.params.contrast = 1.5;
    std::memset(reinterpret_cast<char *>(&r.params) + 68, 0x5a, 4); // host bytes in a padding gap
    const char *names[3] = {IPC_SEGMENT_PLANE0, IPC_SEGMENT_PLANE1, IPC_SEGMENT_PLANE2};
    const uint64_t bytes = planeBytes ? planeBytes : uint64_t(rowBytes) * uint64_t(height);
    for (int k = 0; k < 3; ++k) {
        host->planes[k] = std::make_unique<CVXIPC<unsigned char>>(names[k], bytes);
        for (uint64_t i = 0; i < bytes; ++i)
            host->planes[k]->data()[i] = static_cast<unsigned char>(i * 7 + k);
    }
    host->icc = std::make_unique<CVXIPC<unsigned char>>(IPC_SEGMENT_SRC_ICC, 1);
    return host;
}

int TestHostHandOver::runHandOver()
{
    VxStartup::beginTrace();
    if (!VxStartup::createImProc(VxWorkspaceDisplayProfile::lookup()))
        return -2;
    const int code = VxHostHandOver(*qApp, &VxHostMainWindow::make, [this] { ++m_whenShownCalls; }).run();
    // The hand-over always leaves without trace and holder.
    if (gVxTrace_p || gVxLib_p)
        return -100;
    return code;
}

void TestHostHandOver::whenWindowShown(std::function<void(VxMainWindow *)> action)
{
    QTimer *timer = makeTimer(20);
    connect(timer, &QTimer::timeout, this, [this, timer, action] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<VxMainWindow *>(w);
            if (window && window->isVisible()) {
                timer->stop();
                m_windowSeen = true;
                action(window);
                return;
            }
        }
    });
    timer->start();
    // Never hang: end the event loop if the window does not come.
    QTimer *fallback = makeTimer(10000);
    fallback->setSingleShot(true);
    connect(fallback, &QTimer::timeout, qApp, [] { QCoreApplication::exit(0); });
    fallback->start();
}

bool TestHostHandOver::segmentFileExists(const char *name)
{
    return QFile::exists(QString::fromStdString(CVXIPCFolder::path()) + QLatin1Char('/') + QLatin1String(name));
}

void TestHostHandOver::appliesWithoutWindow_data()
{
    QTest::addColumn<int>("imageType");
    QTest::addColumn<int>("rowBytes");
    QTest::addColumn<int>("iccSize");
    QTest::newRow("8 bits") << 1 << 20 << 0;
    QTest::newRow("16 bits") << 2 << 32 << 0;
    QTest::newRow("with a profile size") << 1 << 16 << 1;
}

void TestHostHandOver::appliesWithoutWindow()
{
    QFETCH(int, imageType);
    QFETCH(int, rowBytes);
    QFETCH(int, iccSize);
    auto host = makeHost(16, 8, rowBytes, imageType);
    host->record().iccSize = iccSize;
    const std::vector<unsigned char> before(host->planes[1]->data(), host->planes[1]->data() + rowBytes * 8);
    piParam sent = host->record().params;

    QCOMPARE(runHandOver(), 0);
    QCOMPARE(int(host->record().status), 0);
    // The record comes back as the module ran it, rebuilt from zero.
    const piParam &back = host->record().params;
    QCOMPARE(back.mode, sent.mode);
    QCOMPARE(back.useFacetra, sent.useFacetra);
    QCOMPARE(back.brightness, sent.brightness);
    QCOMPARE(back.edgeType, sent.edgeType);
    QCOMPARE(QByteArray(back.center), QByteArray(sent.center));
    QCOMPARE(back.padding0, 0);
    // The picture comes back processed.
    QVERIFY(!std::equal(before.begin(), before.end(), host->planes[1]->data()));
    // Nothing is shown, so nothing may wait for it: no update check.
    QCOMPARE(m_whenShownCalls, 0);
    QVERIFY(!host->param->header()->lockState);
    QVERIFY(!host->planes[0]->header()->lockState);
    // Closing deleted every segment, the host's mappings stay usable.
    for (const char *name : {IPC_SEGMENT_PARAM, IPC_SEGMENT_PLANE0, IPC_SEGMENT_PLANE2, IPC_SEGMENT_SRC_ICC})
        QVERIFY2(!segmentFileExists(name), name);
}

void TestHostHandOver::guardBytesWrongInPlaneTwo()
{
    auto host = makeHost(16, 8, 16, 1);
    host->planes[2]->data()[16 * 8 + 3] = 0;
    ModalBoxCloser closer(QMessageBox::Cancel);
    QCOMPARE(runHandOver(), -1);
    QCOMPARE(closer.texts, QStringList{QStringLiteral("IPC Memory Verify Failed - Error Code: 2005")});
    QCOMPARE(int(host->record().status), 2);
    QCOMPARE(QByteArray(host->record().message), QByteArray("IPC memory verify fail"));
    QVERIFY(!host->param->header()->lockState);
    QVERIFY(!host->planes[2]->header()->lockState);
    QVERIFY(!segmentFileExists(IPC_SEGMENT_PARAM));
}

void TestHostHandOver::unsupportedImageType()
{
    auto host = makeHost(16, 8, 16, 3);
    ModalBoxCloser closer(QMessageBox::Cancel);
    QCOMPARE(runHandOver(), -1);
    QCOMPARE(closer.texts, QStringList{QStringLiteral("Unsupported image type - Error Code: 2006")});
    QCOMPARE(int(host->record().status), 2);
    const char *message = host->record().message;
    QCOMPARE(QByteArray(message), QByteArray("Unsupported image type"));
    // Bytes after the message's NUL stay as the host left them.
    QCOMPARE(message[qstrlen(message) + 1], 'Z');
}

void TestHostHandOver::planesSmallerThanRecordClaims()
{
    // The record claims 16 x 8 but each plane holds only 100 bytes.
    auto host = makeHost(16, 8, 16, 1, 100);
    const piParam sent = host->record().params;
    QCOMPARE(runHandOver(), -1);
    QCOMPARE(int(host->record().status), 2);
    QVERIFY(qstrlen(host->record().message) > 0);
    QCOMPARE(std::memcmp(&host->record().params, &sent, sizeof sent), 0);
}

void TestHostHandOver::cancelInWindow()
{
    auto host = makeHost(16, 8, 16, 1);
    host->record().showWindow = 1;
    const IPCParams2 sent = host->record();
    whenWindowShown([](VxMainWindow *window) { window->cancelClicked(); });
    QCOMPARE(runHandOver(), 0);
    QVERIFY(m_windowSeen);
    QCOMPARE(m_whenShownCalls, 1);
    QCOMPARE(int(host->record().status), 1);
    // The record's parameters are exactly as the host wrote them, gaps included.
    QCOMPARE(std::memcmp(&host->record().params, &sent.params, sizeof sent.params), 0);
}

void TestHostHandOver::windowClosedWithoutAnswer()
{
    auto host = makeHost(16, 8, 16, 1);
    host->record().showWindow = 1;
    whenWindowShown([](VxMainWindow *window) { window->close(); });
    QCOMPARE(runHandOver(), 0);
    QVERIFY(m_windowSeen);
    // Closing without an answer is a Cancel.
    QCOMPARE(int(host->record().status), 1);
}

void TestHostHandOver::exchangedPresetNeverShowsWindow()
{
    auto host = makeHost(16, 8, 16, 1);
    host->record().showWindow = 1;
    host->record().exchangePreset = 1;
    const QByteArray xml("<OrvaneFacetra4 Version=\"4.1.0\"><Preset>"
                         "<Parameters PARAM_GROUP=\"3Adjust\" Contrast=\"1100\"/></Preset></OrvaneFacetra4>");
    host->preset = std::make_unique<CVXIPC<char>>(IPC_SEGMENT_XCHG_PRESET, uint64_t(xml.size() + 1));
    std::memcpy(host->preset->data(), xml.constData(), size_t(xml.size() + 1));
    whenWindowShown([](VxMainWindow *window) { window->cancelClicked(); });
    QCOMPARE(runHandOver(), 0);
    QVERIFY(!m_windowSeen);
    QCOMPARE(m_whenShownCalls, 0);
    QCOMPARE(int(host->record().status), 0);
    QVERIFY(!segmentFileExists(IPC_SEGMENT_XCHG_PRESET));
}

void TestHostHandOver::noHost()
{
    QVERIFY(!segmentFileExists(IPC_SEGMENT_PARAM));
    QCOMPARE(runHandOver(), -1);
}

QTEST_MAIN(TestHostHandOver)
#include "tst_hostHandOver.moc"
