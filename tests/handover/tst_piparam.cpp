/*
 * Pins down the memory layout of piParam together with its default values. A table lists offset,
 * kind and value, and defaultsByOffset reads the raw bytes of a fresh record at each of these
 * places, so a member that is moved, resized or reordered shows up as a wrong value even though
 * the code still compiles. The other two tests cover what the table does not reach: the bytes
 * between and behind the values, and the cutting of long texts.
 */
#include "handover/piParam.h"

#include <QtTest>

#include <cstring>

// The default record, read back through raw offsets exactly as the host,
// the presets cache and the database see it.
class TestPiParam : public QObject {
    Q_OBJECT
private slots:
    void defaultsByOffset_data();
    void defaultsByOffset();
    void paddingAndTextTailsAreZero();
    void textIsCutToNinetyNineCharacters();
};

// Qt Test runs this slot before defaultsByOffset and then calls that test once for each row.
void TestPiParam::defaultsByOffset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("kind"); // "int", "double" or "text"
    // A QVariant, so that one column can carry all three kinds; the test converts it back
    // according to "kind".
    QTest::addColumn<QVariant>("expected");

    auto i = [](const char *name, int offset, int value) {
        QTest::newRow(name) << offset << QStringLiteral("int") << QVariant(value);
    };
    auto d = [](const char *name, int offset, double value) {
        QTest::newRow(name) << offset << QStringLiteral("double") << QVariant(value);
    };
    auto t = [](const char *name, int offset, const char *value) {
        QTest::newRow(name) << offset << QStringLiteral("text") << QVariant(QByteArray(value));
    };
    i("Mode", 0, 0);
    i("Colorspace", 4, 0);
    d("Facetra Size", 8, 0.0);
    d("Feature Boost", 16, 0.0);
    d("Details Strength", 24, 0.0);
    d("Details Boost", 32, 1.0);
    d("Details Size", 40, 0.2);
    d("Remove Small", 48, 0.0);
    d("Remove Weak", 56, 0.1);
    // The int ends at 68, but the next double needs an offset divisible by 8 and starts at 72. The
    // same gap of four bytes follows the ints at 136, 944 and 960.
    i("Use Facetra", 64, 1);
    d("Brightness", 72, 0.0);
    d("Contrast", 80, 1.0);
    d("Saturation", 88, 1.0);
    d("Saturation Boost", 96, 1.0);
    d("Dynamics", 104, 0.0);
    d("Structure", 112, 1.0);
    d("Structure Boost", 120, 1.0);
    i("Use Adjust", 128, 1);
    i("Edge Type", 132, 0);
    i("Inverse Color", 136, 0);
    d("Edge Strength", 144, 0.0);
    d("Facetra Edge", 152, 0.3);
    d("Reduce Weak", 160, 10.0);
    d("Reduce Small", 168, 0.2);
    d("Fatten Edge", 176, 0.0);
    i("Use Edges", 184, 1);
    // Texts take 100 bytes and need no alignment: 188 + 100 = 288 for the next text, and 288 + 100
    // = 388 for the int after it.
    t("Curves", 188, "Medium Contrast");
    t("Control Points", 288, "");
    i("Use Curve Tool", 388, 0);
    i("Use Vignette", 392, 0);
    t("Center", 396, "POS(0.5, 0.5)");
    // 396 + 100 = 496 is already divisible by 8, so no gap comes before this double.
    d("Vignette Strength", 496, -0.2);
    d("Vignette Size", 504, 0.37);
    d("Vignette Transition", 512, 0.6);
    d("Vignette Curvature", 520, 0.5);
    i("Use Quad Tone", 528, 0);
    t("Color 1", 532, "RGB(0, 0, 0)");
    i("Color 1 Region", 632, 0);
    t("Color 2", 636, "RGB(54, 27, 9)");
    i("Color 2 Region", 736, 100);
    t("Color 3", 740, "RGB(170, 135, 136)");
    i("Color 3 Region", 840, 180);
    t("Color 4", 844, "RGB(255, 255, 255)");
    i("Color 4 Region", 944, 255);
    d("Tone Strength", 952, 0.75);
    i("Use Transparency", 960, 0);
    d("Overall Transparency", 968, 0.0);
}

void TestPiParam::defaultsByOffset()
{
    QFETCH(int, offset);
    QFETCH(QString, kind);
    QFETCH(QVariant, expected);

    const piParam record = piParamDefaults();
    const auto *bytes = reinterpret_cast<const unsigned char *>(&record);
    if (kind == QLatin1String("int")) {
        int32_t value;
        // Copied out, not read through a cast pointer, which would break the aliasing rules.
        std::memcpy(&value, bytes + offset, sizeof value);
        QCOMPARE(value, expected.toInt());
    } else if (kind == QLatin1String("double")) {
        double value;
        std::memcpy(&value, bytes + offset, sizeof value);
        // The exact double the panel holds, not merely a close one.
        const double wanted = expected.toDouble();
        // QCOMPARE allows doubles a small difference, while memcmp compares every bit and even
        // tells 0.0 from -0.0. The 17 digits in the message are enough to tell two neighbouring
        // doubles apart.
        QVERIFY2(std::memcmp(&value, &wanted, sizeof value) == 0, qPrintable(QString::number(value, 'g', 17)));
    } else {
        const QByteArray wanted = expected.toByteArray();
        // Built with a fixed length, so the bytes behind the text are kept and the NUL at its end
        // can be checked on its own. The expected texts are all shorter than the field, so that
        // index exists.
        const QByteArray field(reinterpret_cast<const char *>(bytes + offset), piParam::TextSize);
        QCOMPARE(field.left(wanted.size()), wanted);
        QCOMPARE(field.at(wanted.size()), '\0');
    }
}

void TestPiParam::paddingAndTextTailsAreZero()
{
    // Records are compared byte for byte nowhere, but a zero-filled default
    // keeps stray memory out of files and the host's record.
    const piParam record = piParamDefaults();
    const auto *bytes = reinterpret_cast<const unsigned char *>(&record);
    // The alignment gaps in front of the doubles at 72, 144, 952 and 968. No member covers them,
    // so only a fill of the whole record makes them zero.
    for (int gap : {68, 140, 948, 964})
        for (int k = 0; k < 4; ++k)
            QCOMPARE(int(bytes[gap + k]), 0);
    for (int text : {188, 288, 396, 532, 636, 740, 844}) {
        const int length = int(qstrlen(reinterpret_cast<const char *>(bytes + text)));
        // Starts at the terminator itself and runs to the last byte of the field, so for an empty
        // text all 100 bytes are checked.
        for (int k = length; k < piParam::TextSize; ++k)
            QCOMPARE(int(bytes[text + k]), 0);
    }
}

void TestPiParam::textIsCutToNinetyNineCharacters()
{
    piParam record = piParamDefaults();
    const QByteArray longText(150, 'x');
    // Of the 150 characters 99 are kept, and the NUL takes the last place, index 99. controlPoints
    // follows directly and is empty by default, so one byte too many would show there.
    piParamSetText(record.curves, longText.constData());
    QCOMPARE(qstrlen(record.curves), uint(99));
    QCOMPARE(record.curves[99], '\0');
    // The neighbouring field is untouched.
    QCOMPARE(QByteArray(record.controlPoints), QByteArray());
    // A null pointer is allowed and empties the field.
    piParamSetText(record.curves, nullptr);
    QCOMPARE(QByteArray(record.curves), QByteArray());
}

// Runs the tests without creating an application object, which is enough because nothing here
// needs an event loop.
QTEST_APPLESS_MAIN(TestPiParam)
#include "tst_piparam.moc"
