#include "PresetDbFixture.h"

#include "handover/piParam.h"
#include "presetdb/VXDBModule.h"
#include "presetdb/VXModuleLookRenderer.h"
#include "presetdb/VXPresetColorData.h"
#include "presetdb/VXPresetLookRenderer.h"

#include <QPainter>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

// Paints the picture in the colour the first three bytes of the values name;
// counts its calls, and fails on request.
class FlatRenderer : public VXPresetLookRenderer {
public:
    QImage render(const QImage &picture, const QByteArray &values, QString *error) override
    {
        // Counted before the failure check, so a refused render counts as a call too.
        ++calls;
        if (fail) {
            *error = QStringLiteral("refused");
            return QImage();
        }
        QImage look(picture.size(), QImage::Format_RGB32);
        // The casts matter where char is signed: 255 is stored as -1 there, and QColor needs it
        // back as 255. The values must hold at least three bytes.
        look.fill(QColor(quint8(values.at(0)), quint8(values.at(1)), quint8(values.at(2))));
        return look;
    }
    int calls = 0;
    bool fail = false;
};

// Builds values of 976 bytes, the length the real renderer names when it refuses others.
// QColor(255, 191, 0) gives the bytes 255, 191, 0 and then 973 zeros.
QByteArray valuesOf(QColor colour)
{
    QByteArray values(976, '\0');
    values[0] = char(colour.red());
    values[1] = char(colour.green());
    values[2] = char(colour.blue());
    return values;
}

// Copies the record's memory as it lies, so the bytes stay valid after the record is gone and
// follow the layout of piParam in this build.
QByteArray bytesOf(const piParam &record)
{
    return QByteArray(reinterpret_cast<const char *>(&record), int(sizeof record));
}

QString resourcesDir()
{
    return QStringLiteral(FACETRA_BUILD_DIR "/Resources");
}

} // namespace

// No state is kept between the slots: each one builds its own objects, so they can be run singly
// or in another order. The slot ending in _data is not a test but supplies the rows for
// paletteOfAPicture.
class PresetDbColoursTest : public QObject {
    Q_OBJECT

private slots:
    void paletteOfAPicture_data();
    void paletteOfAPicture();
    void textsOfThePalette();
    void tooSmallPictureIsRefused();
    void looksAreMadeOncePerIdAndValues();
    void recordingFillsColourDataThatColourSearchesFind();
    void recordingWithoutLookKeepsTheRowAndSaysWhy();
    void givenPaletteIsKept();
    void realLooksOnTheReferencePhotograph();
};

void PresetDbColoursTest::paletteOfAPicture_data()
{
    QTest::addColumn<QColor>("left");
    QTest::addColumn<QColor>("right");
    QTest::addColumn<int>("split");
    QTest::addColumn<float>("firstWeight");
    QTest::addColumn<float>("lumVariance");
    // The split is the width of the left stripe in a picture 40 pixels wide, so 30 gives 30 / 40 =
    // 0.75. A lumVariance of -1 means that the value is not checked.
    QTest::newRow("three quarters red") << QColor(255, 0, 0) << QColor(0, 0, 255) << 30 << 0.75f << -1.0f;
    QTest::newRow("three quarters blue") << QColor(255, 0, 0) << QColor(0, 0, 255) << 10 << 0.75f << -1.0f;
    QTest::newRow("flat grey") << QColor(90, 90, 90) << QColor(90, 90, 90) << 20 << 1.0f << 0.0f;
    // With luminance from 0 to 1 the mean is 0.5 and both halves lie 0.5 away from it, so the
    // variance is 0.5 * 0.5 = 0.25.
    QTest::newRow("black and white halves") << QColor(0, 0, 0) << QColor(255, 255, 255) << 20 << 0.5f << 0.25f;
}

void PresetDbColoursTest::paletteOfAPicture()
{
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    QFETCH(int, split);
    QFETCH(float, firstWeight);
    QFETCH(float, lumVariance);
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(right);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // picture is read.
    QPainter(&picture).fillRect(0, 0, split, 20, left);
    VXPresetColors colours;
    QString error;
    QVERIFY(VXPresetColors::fromImage(picture, &colours, &error));
    QCOMPARE(colours.palette.size(), 5);
    QCOMPARE(colours.weights.size(), 5);
    float sum = 0;
    for (int i = 0; i < 5; ++i) {
        sum += colours.weights.at(i);
        if (i > 0)
            QVERIFY(colours.weights.at(i) <= colours.weights.at(i - 1));
    }
    QVERIFY(qAbs(sum - 1.0f) < 1e-5f);
    // k-means may leave a few pixels in clusters of their own.
    QVERIFY(qAbs(colours.weights.first() - firstWeight) < 0.01f);
    // The heavier stripe must come first: a split of 30 expects left, 10 expects right. At 20 the
    // stripes are equal and right is expected, which is white in the black and white row.
    QCOMPARE(colours.palette.first(), split * 2 > 40 ? left : right);
    if (lumVariance >= 0)
        QVERIFY2(qAbs(colours.lumVariance - lumVariance) < 1e-3f, qPrintable(QString::number(colours.lumVariance)));
    // One flat colour must give exactly zero. For black and white the saturation of left is 0, so
    // the last check accepts whatever colour variance comes out.
    if (left == right)
        QCOMPARE(colours.colorVariance, 0.0f);
    else
        QVERIFY(colours.colorVariance > 0.0f || left.saturation() == 0);
}

void PresetDbColoursTest::textsOfThePalette()
{
    VXPresetColors colours;
    colours.palette = {QColor(1, 2, 3), QColor(250, 128, 0)};
    colours.weights = {0.75f, 0.25f};
    // Colours are parted by two spaces and weights by one; the recording test below splits the
    // stored texts at these separators.
    QCOMPARE(colours.paletteText(), QStringLiteral("1,2,3  250,128,0"));
    QCOMPARE(colours.weightsText(), QStringLiteral("0.7500 0.2500"));
    VXDBModuleEffect row;
    colours.applyTo(&row);
    QCOMPARE(row.colorPalette, colours.paletteText());
    QCOMPARE(row.dominantColorR1, 1);
    QCOMPARE(row.dominantColorB1, 3);
    QCOMPARE(row.dominantColorR2, 250);
    QCOMPARE(row.dominantColorG2, 128);
}

void PresetDbColoursTest::tooSmallPictureIsRefused()
{
    VXPresetColors colours;
    QString error;
    // The picture has four pixels, one fewer than the palette has entries. Its pixels are never
    // set, so the refusal must not depend on them.
    QVERIFY(!VXPresetColors::fromImage(QImage(2, 2, QImage::Format_RGB32), &colours, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!VXPresetColors::fromImage(QImage(), &colours, &error));
}

void PresetDbColoursTest::looksAreMadeOncePerIdAndValues()
{
    FlatRenderer renderer;
    QImage reference(16, 16, QImage::Format_RGB32);
    reference.fill(Qt::white);
    VXPresetColorData data(&renderer, reference);
    VXPresetColors colours;
    QString error;
    QVERIFY(data.colorsFor(1, valuesOf(Qt::red), &colours, &error));
    QCOMPARE(colours.palette.first(), QColor(Qt::red));
    QVERIFY(data.colorsFor(1, valuesOf(Qt::red), &colours, &error));
    QCOMPARE(renderer.calls, 1);
    // The same values under another id are rendered again, and so are other values under a known
    // id. Four requests therefore make three renders and three cached entries.
    QVERIFY(data.colorsFor(2, valuesOf(Qt::red), &colours, &error));
    QVERIFY(data.colorsFor(1, valuesOf(Qt::green), &colours, &error));
    QCOMPARE(colours.palette.first(), QColor(Qt::green));
    QCOMPARE(renderer.calls, 3);
    QCOMPARE(data.cachedCount(), 3);
}

void PresetDbColoursTest::recordingFillsColourDataThatColourSearchesFind()
{
    PresetDbFolder folder;
    FlatRenderer renderer;
    QImage reference(16, 16, QImage::Format_RGB32);
    VXPresetColorData data(&renderer, reference);
    VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
    db.setColorData(&data);
    VXDBModuleEffect teal = presetRow(1, QStringLiteral("Teal"), QStringLiteral("Sketch"));
    VXDBModuleEffect amber = presetRow(2, QStringLiteral("Amber"), QStringLiteral("Sketch"));
    amber.params = valuesOf(QColor(255, 191, 0));
    QString error;
    // Teal hands its values over as an argument, while amber carries them in its params field;
    // both ways must lead to colour data.
    QCOMPARE(db.recordPresetInLocalDB(&teal, error, valuesOf(QColor(0, 128, 128))), 0);
    QCOMPARE(db.recordPresetInLocalDB(&amber, error), 0);
    QVERIFY(error.isEmpty());
    // The caller's record is only read.
    QVERIFY(teal.colorPalette.isEmpty());

    const QVector<VXDBModuleEffect *> rows = db.getEffectsForPUIDs(error, {1});
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows.first()->colorPalette.startsWith(QLatin1String("0,128,128")));
    // Even a look of one flat colour is stored with all five palette entries.
    QCOMPARE(rows.first()->colorPalette.split(QStringLiteral("  ")).size(), 5);
    QCOMPARE(rows.first()->colorWeights.split(QLatin1Char(' ')).size(), 5);
    QCOMPARE(QColor(rows.first()->dominantColorR1, rows.first()->dominantColorG1, rows.first()->dominantColorB1),
             QColor(0, 128, 128));
    qDeleteAll(rows);
    QCOMPARE(folder.value(QStringLiteral("SELECT hueColor1 FROM effects_cache_t WHERE effectID = 1")).toInt(), 180);
    // Teal has hue 180 and is found from 175, so the search allows some distance. Amber has a hue
    // of about 44.9 and must stay out of this result.
    QCOMPARE(takeNames(db.getCachedEffects(GetByHue, QStringLiteral("175"))), QStringList{"Teal"});
    QCOMPARE(takeNames(db.getCachedEffects(GetByHue, QStringLiteral("45"))), QStringList{"Amber"});
    // Only the first name is compared, so the nearest preset must lead the list. An empty list
    // gives an empty string here and fails the comparison.
    QCOMPARE(takeNames(db.getEffectsByDominantColor(error, QColor(250, 190, 10))).value(0), QStringLiteral("Amber"));
}

void PresetDbColoursTest::recordingWithoutLookKeepsTheRowAndSaysWhy()
{
    PresetDbFolder folder;
    FlatRenderer renderer;
    renderer.fail = true;
    VXPresetColorData data(&renderer, QImage(16, 16, QImage::Format_RGB32));
    VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
    db.setColorData(&data);
    VXDBModuleEffect row = presetRow(1, QStringLiteral("Plain"), QStringLiteral("Sketch"));
    QString error;
    // Has to be set before the call that warns; the test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "No colour data for preset 1: refused");
    QCOMPARE(db.recordPresetInLocalDB(&row, error, valuesOf(Qt::red)), 0);
    QCOMPARE(folder.value(QStringLiteral("SELECT colorPalette FROM effects_cache_t")).toString(), QString());
    // Without values there is nothing to render and nothing to say.
    VXDBModuleEffect bare = presetRow(2, QStringLiteral("Bare"), QStringLiteral("Sketch"));
    QCOMPARE(db.recordPresetInLocalDB(&bare, error), 0);
    // Still 1, from the refused render of the first row: the bare row never reached the renderer.
    QCOMPARE(renderer.calls, 1);
}

void PresetDbColoursTest::givenPaletteIsKept()
{
    PresetDbFolder folder;
    FlatRenderer renderer;
    VXPresetColorData data(&renderer, QImage(16, 16, QImage::Format_RGB32));
    VXDBModule db(QStringLiteral("OrvaneFacetra"), folder.folder());
    db.setColorData(&data);
    VXDBModuleEffect row = presetRow(1, QStringLiteral("Own"), QStringLiteral("Sketch"));
    row.colorPalette = QStringLiteral("1,1,1  2,2,2  3,3,3  4,4,4  5,5,5");
    QString error;
    QCOMPARE(db.recordPresetInLocalDB(&row, error, valuesOf(Qt::red)), 0);
    // Values were passed as well, but a palette already in the row wins and no render is spent.
    QCOMPARE(renderer.calls, 0);
    QCOMPARE(folder.value(QStringLiteral("SELECT colorPalette FROM effects_cache_t")).toString(), row.colorPalette);
}

void PresetDbColoursTest::realLooksOnTheReferencePhotograph()
{
    const QImage reference(VXPresetColorData::referencePath(resourcesDir()));
    QVERIFY(!reference.isNull());
    QVERIFY(reference.width() <= 128 && reference.height() <= 128);
    VXModuleLookRenderer renderer(resourcesDir() + QStringLiteral("/Filters"), QStringLiteral(FACETRA_BUILD_DIR "/bin"),
                                  resourcesDir() + QStringLiteral("/Masks"), resourcesDir() + QStringLiteral("/Grain"));
    QString error;
    QVERIFY(renderer.render(reference, QByteArray(10, '\0'), &error).isNull());
    QVERIFY(error.contains(QLatin1String("976")));

    piParam off = piParamDefaults();
    // With every one of these switches off the renderer must hand the picture back pixel for
    // pixel, which gives the later looks a fixed base.
    off.useFacetra = off.useAdjust = off.useEdges = off.useCurveTool = off.useVignette = off.useQuadTone =
        off.useTransparency = 0;
    const QImage unchanged = renderer.render(reference, bytesOf(off), &error);
    QVERIFY2(!unchanged.isNull(), qPrintable(error));
    // Both sides are brought to RGB888, so a different pixel format or alpha channel does not
    // count as a change.
    QCOMPARE(unchanged.convertToFormat(QImage::Format_RGB888), reference.convertToFormat(QImage::Format_RGB888));

    piParam grey = off;
    grey.useAdjust = 1;
    grey.saturation = -1;
    const QImage greyLook = renderer.render(reference, bytesOf(grey), &error);
    QVERIFY2(!greyLook.isNull(), qPrintable(error));
    QVERIFY(greyLook != unchanged);

    VXPresetColorData data(&renderer, reference);
    VXPresetColors colourful, dull;
    QVERIFY2(data.colorsFor(1, bytesOf(off), &colourful, &error), qPrintable(error));
    QVERIFY2(data.colorsFor(2, bytesOf(grey), &dull, &error), qPrintable(error));
    // Taking the saturation away must at least halve the colour variance, a margin wide enough
    // that small rendering differences do not decide the test.
    QVERIFY(colourful.colorVariance > 2 * dull.colorVariance);
    QVERIFY(colourful.paletteText() != dull.paletteText());
}

// The test class is declared in this source file, so its moc output has to be included below the
// class.
QTEST_MAIN(PresetDbColoursTest)
#include "tst_presetdb_colours.moc"
