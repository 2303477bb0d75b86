/*
 * Covers two separate traces: the VxTrace object, which gathers "label - value" lines in memory
 * until they are saved, and the VXTRACE macros, which write to a file at a fixed path while the
 * VXTRACE environment variable is set. The file and the variable outlive a single test, so both
 * are cleared before and after each one. Saved traces and the target of the symbolic link live in
 * a temporary folder.
 */
#include "app/VxTrace.h"

#include "ModalBoxCloser.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TestVxTrace : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lineFormat_data();
    void lineFormat();
    void pointerLine();
    void secondDumpIsEmpty();
    void failedDumpKeepsBufferOpen();
    void errorMainText_data();
    void errorMainText();
    void reportErrorTracesMainText();
    void knowledgeBaseAddressCarriesText();

    void fileTraceSwitch_data();
    void fileTraceSwitch();
    void fileTraceForms();
    void fileTraceRefusesSymbolicLink();
    void fileTraceInit();

private:
    static QByteArray traceFile();

    QTemporaryDir m_dir;
};

void TestVxTrace::init()
{
    ::unlink(vxTraceFilePath());
    qunsetenv("VXTRACE");
}

void TestVxTrace::cleanup()
{
    ::unlink(vxTraceFilePath());
    qunsetenv("VXTRACE");
}

// Gives an empty array both for an empty file and for one that can't be opened. A test that needs
// to know the file is absent has to ask QFile::exists() instead.
QByteArray TestVxTrace::traceFile()
{
    QFile file(QString::fromLatin1(vxTraceFilePath()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestVxTrace::lineFormat_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("text") << QVariant(QStringLiteral("begin")) << QByteArray("VQ-Test - begin\n");
    QTest::newRow("utf8 text") << QVariant(QStringLiteral("Zürich")) << QByteArray("VQ-Test - Z\xc3\xbcrich\n");
    QTest::newRow("integer") << QVariant(-1) << QByteArray("VQ-Test - -1\n");
    // The separator stays even without a value, so the line ends in a space before the newline.
    QTest::newRow("empty") << QVariant(QString()) << QByteArray("VQ-Test - \n");
}

void TestVxTrace::lineFormat()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, line);
    VxTrace trace;
    trace.put("VQ-Test", value);
    QCOMPARE(trace.contents(), line);
}

void TestVxTrace::pointerLine()
{
    VxTrace trace;
    int object = 0;
    trace.put("VQ-Ptr", static_cast<void *>(&object));
    char expected[64];
    // The expected text is formatted at run time because the address changes from run to run and
    // the look of %p depends on the platform.
    std::snprintf(expected, sizeof expected, "VQ-Ptr - %p\n", static_cast<void *>(&object));
    QCOMPARE(trace.contents(), QByteArray(expected));
}

void TestVxTrace::secondDumpIsEmpty()
{
    VxTrace trace;
    trace.put("a", 1);
    trace.put("b", QStringLiteral("two"));
    const QString first = m_dir.filePath(QStringLiteral("first.txt"));
    const QString second = m_dir.filePath(QStringLiteral("second.txt"));
    // A successful save writes the lines out and closes the buffer. The second save below still
    // returns true and creates its file, but with 0 bytes.
    QVERIFY(trace.saveToFile(first));
    trace.put("c", 3); // not recorded once the buffer is closed
    QVERIFY(trace.saveToFile(second));

    QFile a(first), b(second);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QCOMPARE(a.readAll(), QByteArray("a - 1\nb - two\n"));
    QVERIFY(b.open(QIODevice::ReadOnly));
    QCOMPARE(b.size(), 0);
}

void TestVxTrace::failedDumpKeepsBufferOpen()
{
    VxTrace trace;
    trace.put("a", 1);
    // Neither a path in a folder that doesn't exist nor an empty name can be opened. Both saves
    // must fail without closing the buffer, so that the lines survive and "b" is still recorded
    // after "a".
    QVERIFY(!trace.saveToFile(m_dir.filePath(QStringLiteral("missing/folder/x.txt"))));
    QVERIFY(!trace.saveToFile(QString()));
    trace.put("b", 2);
    QCOMPARE(trace.contents(), QByteArray("a - 1\nb - 2\n"));
}

void TestVxTrace::errorMainText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("with text") << 2005 << QStringLiteral("IPC Memory Verify Failed")
                               << QStringLiteral("IPC Memory Verify Failed - Error Code: 2005");
    // Without a text the " - " separator goes too, leaving the code part alone.
    QTest::newRow("empty text") << 2007 << QString() << QStringLiteral("Error Code: 2007");
}

void TestVxTrace::errorMainText()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(VxTrace::errorMainText(code, text), expected);
}

void TestVxTrace::reportErrorTracesMainText()
{
    VxTrace trace;
    // Must exist before reportError() is called, because a modal box holds up the caller until it
    // is answered.
    ModalBoxCloser closer(QMessageBox::Cancel);
    trace.reportError(2005, QStringLiteral("IPC Memory Verify Failed"), QString());
    QCOMPARE(closer.texts, QStringList{QStringLiteral("IPC Memory Verify Failed - Error Code: 2005")});
    // The main text becomes the value of a line labelled "Error", so the separator appears twice:
    // once after the label and once before the code.
    QCOMPARE(trace.contents(), QByteArray("Error - IPC Memory Verify Failed - Error Code: 2005\n"));
}

void TestVxTrace::knowledgeBaseAddressCarriesText()
{
    const QUrl url = VxTrace::knowledgeBaseUrl(QStringLiteral("Error Code: 2007"));
    QVERIFY(url.isValid());
    QCOMPARE(url.path(), QStringLiteral("/support/kb/index.php"));
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("View")), QStringLiteral("search"));
    // Fully decoded, so that the comparison is with the plain text, however its spaces and colon
    // are encoded in the address.
    QCOMPARE(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("Error Code: 2007"));
    QCOMPARE(query.queryItemValue(QStringLiteral("sb")), QStringLiteral("Go"));
}

void TestVxTrace::fileTraceSwitch_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("unset") << false << QByteArray();
    QTest::newRow("empty value") << true << QByteArray("");
    // The presence of the variable counts, not its value: "0" and even an empty value turn the
    // trace on.
    QTest::newRow("any value") << true << QByteArray("0");
}

void TestVxTrace::fileTraceSwitch()
{
    QFETCH(bool, set);
    QFETCH(QByteArray, value);
    if (set)
        qputenv("VXTRACE", value);
    VXTRACE("VA-OpenSharedMem(), exception", "CVXIPC_SHM_OPEN_NOT_READY");
    if (!set) {
        QVERIFY(!QFile::exists(QString::fromLatin1(vxTraceFilePath())));
        return;
    }
    QCOMPARE(traceFile(), QByteArray("VA-OpenSharedMem(), exception - CVXIPC_SHM_OPEN_NOT_READY\n"));
    struct stat info;
    QCOMPARE(::stat(vxTraceFilePath(), &info), 0);
    // The mask drops the file-type bits from st_mode. What remains must be read and write for the
    // owner and nothing for others.
    QCOMPARE(int(info.st_mode & 0777), 0600);
}

void TestVxTrace::fileTraceForms()
{
    qputenv("VXTRACE", "1");
    VXTRACE("text", "a");
    VXTRACE("int", -42);
    VXTRACE("double", 1.5);
    // A null pointer is printed, not skipped. Its text differs between C libraries, so the
    // expected form comes from snprintf below.
    VXTRACE("pointer", static_cast<const void *>(nullptr));
    char pointer[32];
    std::snprintf(pointer, sizeof pointer, "%p", static_cast<void *>(nullptr));
    // All four calls add to the same file in order. The double appears in exponent form, 1.5 as
    // 1.500000e+00.
    QCOMPARE(traceFile(),
             QByteArray("text - a\nint - -42\ndouble - 1.500000e+00\npointer - ") + QByteArray(pointer) + '\n');
}

void TestVxTrace::fileTraceRefusesSymbolicLink()
{
    // A link planted in /tmp must not redirect the trace into another file.
    const QString target = m_dir.filePath(QStringLiteral("victim.txt"));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep\n");
    }
    // Works only because init() has removed the trace file; symlink() fails if the path exists.
    // The unlink() in cleanup() later removes the link itself, not its target.
    QCOMPARE(::symlink(target.toLocal8Bit().constData(), vxTraceFilePath()), 0);
    qputenv("VXTRACE", "1");
    VXTRACE("label", "text");
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep\n"));
}

void TestVxTrace::fileTraceInit()
{
    qputenv("VXTRACE", "");
    // Gives the file an earlier line, so that the check below can tell whether VXTRACE_INIT starts
    // the file afresh or adds to it.
    VXTRACE("old", "line");
    VXTRACE_INIT("facetra");
    const QList<QByteArray> lines = traceFile().split('\n');
    // Splitting after the final newline yields an empty last element, so more than 4 elements
    // means at least four lines: the three checked next and the closing rule.
    QVERIFY(lines.size() > 4);
    QCOMPARE(lines.at(0), QByteArray("facetra new session"));
    QCOMPARE(lines.at(1), QByteArray("System Information"));
    QCOMPARE(lines.at(2), QByteArray("=================="));
    QVERIFY(!traceFile().contains("old - line"));
    QVERIFY(traceFile().endsWith("==================\n"));
}

QTEST_MAIN(TestVxTrace)
#include "tst_vxtrace.moc"
