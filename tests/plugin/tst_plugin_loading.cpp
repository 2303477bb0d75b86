// The plug-in file beside the program: found, loaded and cast the way the
// program's loader does it, with its ids and default parameter tables.
#include "plugin/interface/VXEffectInterface.h"

#include <QDir>
#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

#include <cstring>

using Defaults = QVector<QPair<QString, float>>;
// Lets QTest::addColumn and QFETCH carry the type. The alias is needed because the commas in the
// full type would split the macro's argument.
Q_DECLARE_METATYPE(Defaults)

class TestPluginLoading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isTheOnlyPluginFileBesideTheProgram();
    void castsThroughTheInterface();
    void namesItsEffectsInOrder();
    void defaultTables_data();
    void defaultTables();
    void defaultsAreSharedAcrossEffects();
    void constantAnswers();

private:
    QString m_binDir;
    // The same object as m_plugin, seen as a QObject. The two addresses differ, as
    // castsThroughTheInterface checks.
    QObject *m_instance = nullptr;
    VXEffectInterface *m_plugin = nullptr;
    // The plug-in's own parameter map, not a copy. It keeps its entries from test to test, so a
    // test that counts entries clears it first.
    QMap<QString, float> *m_map = nullptr;
};

void TestPluginLoading::initTestCase()
{
    m_binDir = QStringLiteral(FACETRA_BUILD_DIR "/bin");
    // Letting this loader go does not unload the library, so the pointers taken from it stay
    // usable.
    QPluginLoader loader(m_binDir + QStringLiteral("/libvxFacetraPlugin.so"));
    m_instance = loader.instance();
    QVERIFY2(m_instance, qPrintable(loader.errorString()));
    m_plugin = qobject_cast<VXEffectInterface *>(m_instance);
    QVERIFY(m_plugin);
    // An unknown id still returns the map but adds no defaults, which makes it a neutral way to
    // get hold of the pointer.
    m_map = m_plugin->libParamsMap(QStringLiteral("nothing"));
    QVERIFY(m_map);
}

void TestPluginLoading::isTheOnlyPluginFileBesideTheProgram()
{
    // The program tries every file whose name holds "plugin" in any case.
    QStringList found;
    // Comparing the whole list catches both a missing plug-in and a second file that happens to
    // have the word in its name, such as a leftover copy.
    for (const QString &name : QDir(m_binDir).entryList(QDir::Files, QDir::NoSort)) {
        if (name.contains(QLatin1String("plugin"), Qt::CaseInsensitive))
            found << name;
    }
    QCOMPARE(found, QStringList{QStringLiteral("libvxFacetraPlugin.so")});
}

void TestPluginLoading::castsThroughTheInterface()
{
    QPluginLoader loader(m_binDir + QStringLiteral("/libvxFacetraPlugin.so"));
    QCOMPARE(loader.instance(), m_instance);  // one object per loaded library

    const QJsonObject meta = loader.metaData();
    // This id comes from the metadata and can be read without creating the object. It is a
    // different string from VXEffectInterface_iid, which qobject_cast uses, so the two are checked
    // separately.
    QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("works.orvane.VXEffectInterface"));
    QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("vxfacetraplugin"));
    // The plug-in carries no metadata of its own (moc leaves the empty object out).
    QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());

    // qobject_cast to an interface asks qt_metacast for the interface id. Both the plain name and
    // the id must lead to the same interface part of the object.
    void *byName = m_instance->qt_metacast("VXEffectInterface");
    void *byId = m_instance->qt_metacast(VXEffectInterface_iid);
    QVERIFY(byName);
    QCOMPARE(byId, byName);
    QCOMPARE(byName, static_cast<void *>(m_plugin));
    QCOMPARE(m_instance->qt_metacast("vxfacetraplugin"), static_cast<void *>(m_instance));
    // The class name gives the start of the object, while the interface is a second base at
    // another address. Code that cast a void pointer from one to the other would call through the
    // wrong table.
    QVERIFY(m_instance->qt_metacast("vxfacetraplugin") != byName);
    QVERIFY(std::strstr(VXEffectInterface_iid, "common.VXEffectInterface/1.0"));
}

void TestPluginLoading::namesItsEffectsInOrder()
{
    // List comparison includes the order. A new effect needs its place here, a row in
    // defaultTables_data, and perhaps a new union size in defaultsAreSharedAcrossEffects.
    const QStringList expected = {
        "f4facet", "f4adjust", "f4curve", "f4vignette", "f4finish", "f4border", "f4merge", "f4tone",
        "f4diffusion", "f4rgb2gray", "f4gray2rgb", "f4seldodge", "f4selburn", "f4seldetail",
        "f4selsmooth", "f4seldodgeadj", "f4selburnadj", "f4seldetailadj", "f4selsmoothadj",
        "f4brushout", "f4simgrain", "f4temperature", "f4selcolor", "f4cleanup", "f4medium"};
    QCOMPARE(m_plugin->effectNames(), expected);
}

// Builds a table in which the given names all start at 0, so the rows below need to spell out only
// the defaults that differ.
static Defaults zeros(std::initializer_list<const char *> names)
{
    Defaults d;
    for (const char *n : names)
        d.append({QString::fromLatin1(n), 0.0f});
    return d;
}

// Works on its own copy and changes only names already in the table. With a and b at 0, a change
// of b to 2 gives a = 0 and b = 2; a change for a name that is not there has no effect, so a
// misspelt one leaves the 0 in place.
static Defaults with(Defaults d, std::initializer_list<QPair<QString, float>> changes)
{
    for (const auto &c : changes) {
        for (auto &entry : d) {
            if (entry.first == c.first)
                entry.second = c.second;
        }
    }
    return d;
}

void TestPluginLoading::defaultTables_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<Defaults>("defaults");

    // Twenty names, used by both f4adjust rows below. The number matters again in
    // defaultsAreSharedAcrossEffects.
    const Defaults adjust = with(zeros({"mode", "adaptExp", "regions", "contrast", "brightness", "highlight",
                                        "shadow", "threshold", "radius", "boost", "strength", "sharpen",
                                        "adaptSat", "satRegions", "saturation", "satBoost", "hue",
                                        "suppression", "amount", "useQuietra"}),
                                 {{"regions", 4}, {"highlight", 0.02f}, {"shadow", 0.02f}, {"threshold", 0.15f},
                                  {"radius", 25}, {"boost", 1}, {"strength", 1}, {"sharpen", 1},
                                  {"satRegions", 1}, {"saturation", 1}, {"satBoost", 1}, {"amount", 0.75f}});
    // This table and the next two are shared by effects that take the same parameters.
    const Defaults blend = zeros({"layerMode", "opacity", "invertMask"});
    const Defaults adjustment = zeros({"brightness", "contrast", "saturation"});
    const Defaults details = zeros({"detailL1", "detailL2"});

    QTest::newRow("f4facet") << "f4facet"
        << with(zeros({"proMode", "facetColorSpace", "sharpRad", "facetraSize", "contrast", "brightness", "sat",
                       "satGamma", "detailsK", "detailsBoost", "detailsSize", "detailsRemoveSmall",
                       "detailsRemoveWeak", "edgeMode", "edgeStrength", "facetraEdge", "reduceWeak",
                       "reduceSmall", "fatten", "invert"}),
                {{"facetraEdge", 0.3f}, {"reduceWeak", 10}, {"reduceSmall", 0.2f}});
    QTest::newRow("f4adjust") << "f4adjust" << adjust;
    // The same table is expected, so the case of the id must not matter when the defaults are
    // looked up.
    QTest::newRow("f4ADJUST in capitals") << "f4ADJUST" << adjust;
    QTest::newRow("f4vignette") << "f4vignette"
        << zeros({"strengthLeft", "sizeLeft", "transitionLeft", "strengthRight", "sizeRight", "transitionRight",
                  "strengthTop", "sizeTop", "transitionTop", "strengthBottom", "sizeBottom", "transitionBottom",
                  "vignettePosX", "vignettePosY", "vignetteStrength", "vignetteSize", "vignetteRoundness",
                  "vignetteFreeParam1", "vignetteFreeParam2", "vignetteFreeParam3", "vignetteFreeParam4",
                  "vignetteFreeParam5", "vignetteFreeParam6"});
    QTest::newRow("f4border") << "f4border"
        << zeros({"borderType", "borderSize", "borderSpread", "borderClean", "borderSeed", "rValue", "gValue",
                  "bValue"});
    QTest::newRow("f4merge") << "f4merge" << zeros({"opacity"});
    QTest::newRow("f4tone") << "f4tone"
        << with(zeros({"c1Hue", "c2Hue", "c3Hue", "c4Hue", "c1Sat", "c2Sat", "c3Sat", "c4Sat", "c1Val", "c2Val",
                       "c3Val", "c4Val", "c1Pos", "c2Pos", "c3Pos", "c4Pos", "numOfColors", "balance",
                       "toneStrength"}),
                {{"numOfColors", 4}});
    QTest::newRow("f4diffusion") << "f4diffusion"
        << zeros({"softness", "darkLevel", "lightLevel", "diffusionLevel", "type"});
    QTest::newRow("f4rgb2gray") << "f4rgb2gray" << zeros({"filterHue", "filterStrength", "gain", "mode"});
    QTest::newRow("f4gray2rgb") << "f4gray2rgb" << zeros({"colorFromOrigImage"});
    // The effect id serves as the row's title too, so a failure names the effect directly.
    for (const char *id : {"f4seldodge", "f4selburn", "f4seldetail", "f4selsmooth", "f4brushout", "f4selcolor"})
        QTest::newRow(id) << id << blend;
    QTest::newRow("f4seldodgeadj") << "f4seldodgeadj" << adjustment;
    QTest::newRow("f4selburnadj") << "f4selburnadj" << adjustment;
    QTest::newRow("f4seldetailadj") << "f4seldetailadj" << details;
    QTest::newRow("f4selsmoothadj") << "f4selsmoothadj" << details;
    QTest::newRow("f4simgrain") << "f4simgrain" << zeros({"density", "size", "contrast", "softness", "colorful"});
    QTest::newRow("f4temperature") << "f4temperature" << zeros({"temperature", "saturation"});
    QTest::newRow("f4cleanup") << "f4cleanup"
        << with(zeros({"speckSize", "speckContrast", "detailAmount", "detailSize", "noiseThreshold"}),
                {{"speckContrast", 0.2f}, {"detailSize", 0.05f}, {"noiseThreshold", 3}});
    QTest::newRow("f4medium") << "f4medium"
        << with(zeros({"medium", "strokeWidth", "strokeLength", "texture", "lines", "invert"}),
                {{"medium", 1}, {"strokeLength", 1}});
    // An empty table means that the call must leave the map as it was, with just the unrelated
    // entry in it. The unknown id below is held to the same rule.
    QTest::newRow("f4curve has none") << "f4curve" << Defaults{};
    QTest::newRow("f4finish has none") << "f4finish" << Defaults{};
    QTest::newRow("unknown id") << "nothing" << Defaults{};
}

void TestPluginLoading::defaultTables()
{
    QFETCH(QString, id);
    QFETCH(Defaults, defaults);

    // The map is prepared with one foreign entry and a wrong value for each expected name. The
    // call must then overwrite the wrong values, keep the foreign one and add nothing.
    m_map->clear();
    m_map->insert(QStringLiteral("unrelated"), 7.0f);
    for (const auto &entry : defaults)
        m_map->insert(entry.first, 99.0f);  // stale values are replaced

    // The pointer itself is compared: preparing an effect fills the one map and does not hand out
    // a new one.
    QCOMPARE(m_plugin->libParamsMap(id), m_map);
    // The extra one is the unrelated entry. For f4merge that is 1 + 1 = 2, and for f4adjust 20 + 1
    // = 21. A default that the table does not list would make the map larger and fail here, though
    // the loop below would miss it.
    QCOMPARE(m_map->size(), defaults.size() + 1);
    QCOMPARE(m_map->value(QStringLiteral("unrelated")), 7.0f);
    for (const auto &entry : defaults) {
        QVERIFY2(m_map->contains(entry.first), qPrintable(entry.first));
        QCOMPARE(m_map->value(entry.first), entry.second);
    }
}

void TestPluginLoading::defaultsAreSharedAcrossEffects()
{
    m_map->clear();
    m_plugin->libParamsMap(QStringLiteral("f4adjust"));
    (*m_map)[QStringLiteral("contrast")] = 0.5f;
    (*m_map)[QStringLiteral("radius")] = 3.0f;
    m_plugin->libParamsMap(QStringLiteral("f4simgrain"));
    // f4adjust brings 20 names and f4simgrain 5, of which contrast is in both: 20 + 5 - 1 = 24.
    // That is also why contrast goes back to 0 while radius, unknown to f4simgrain, keeps the 3.
    QCOMPARE(m_map->size(), 24);
    QCOMPARE(m_map->value(QStringLiteral("contrast")), 0.0f);
    QCOMPARE(m_map->value(QStringLiteral("radius")), 3.0f);

    // Preparing every effect leaves the union of all names.
    for (const QString &id : m_plugin->effectNames())
        m_plugin->libParamsMap(id);
    // Names used by several effects count once. The map is not cleared before the loop, which does
    // no harm because the 24 names in it belong to the union. f4facet, for example, adds 18 to the
    // 20 of f4adjust, since contrast and brightness are already there. A new parameter name
    // changes this number; a reused one does not.
    QCOMPARE(m_map->size(), 116);
}

void TestPluginLoading::constantAnswers()
{
    QCOMPARE(m_plugin->requirements(), 1);
    for (const QString &id : m_plugin->effectNames())
        QVERIFY(!m_plugin->hasAdjustableMaskOutput(id));

    // Only the visual-feedback kind reaches the engine; any other leaves the target alone.
    VXQtImage target{reinterpret_cast<uint8_t *>(0x10), 40, 10, 11, 68};
    // The call answers 1 although it does nothing for this kind. The data address is made up and
    // must not be written to, and the odd sizes would show it if the record were filled in anyway.
    QCOMPARE(m_plugin->uiFeedbackImage(&target, static_cast<VXUIFeedbackImageType>(1)), 1);
    QCOMPARE(target.width, 10);
    QCOMPARE(target.height, 11);
    QCOMPARE(target.bytesPerLine, 40);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPluginLoading)
#include "tst_plugin_loading.moc"
