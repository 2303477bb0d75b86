#include "engine/VXFilterParamGroup.h"
#include "presets/PresetItem.h"
#include "presets/VXPresetsCache.h"
#include "presets/VXPreviewCache.h"

#include <QPixmap>
#include <QtTest>

#include <cstring>
#include <memory>

// The presets cache (snapshots, applied history, shared items) and the
// preview cache with its byte budget.
class TestPresetCaches : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void absentRecordsAreZero_data();
    void absentRecordsAreZero();
    void replacingCountsOnce();
    void removingSnapshotKeepsGroups();
    void itemsAreNotOwned();
    void dropsLeastRecentlyUsed();
    void oversizedPictureIsStillReturned();
    void replacingKeepsOneEntry();
    void removeAndClearWithoutEntries();
};

namespace {

piParam filled(char byte)
{
    piParam params;
    std::memset(&params, byte, sizeof params);
    return params;
}

bool allZero(const piParam &params)
{
    const piParam zero{};
    return std::memcmp(&params, &zero, sizeof zero) == 0;
}

// The edge length the test pictures are kept under.
constexpr int kSide = 10;

// 10 × 10 pixels of 32 bits: 400 bytes.
QPixmap picture(QColor colour = Qt::red)
{
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

} // namespace

void TestPresetCaches::cleanup()
{
    VXPreviewCache::instance()->clearCache();
    VXPreviewCache::instance()->setByteBudget(VXPreviewCache::DefaultByteBudget);
}

void TestPresetCaches::absentRecordsAreZero_data()
{
    QTest::addColumn<bool>("applied");
    QTest::newRow("snapshot") << false;
    QTest::newRow("applied") << true;
}

void TestPresetCaches::absentRecordsAreZero()
{
    QFETCH(bool, applied);
    VXPresetsCache *cache = VXPresetsCache::instance();
    const int id = applied ? 1101 : 1102;
    QVERIFY(allZero(applied ? cache->getAppliedParams(id) : cache->getSnapshotParams(id)));
    if (applied)
        cache->insertApplied(id, filled(7));
    else
        cache->insertSnapshot(id, filled(7));
    const piParam back = applied ? cache->getAppliedParams(id) : cache->getSnapshotParams(id);
    const piParam expected = filled(7);
    QCOMPARE(std::memcmp(&back, &expected, sizeof back), 0);
}

void TestPresetCaches::replacingCountsOnce()
{
    VXPresetsCache *cache = VXPresetsCache::instance();
    cache->insertSnapshot(1201, filled(1));
    cache->insertSnapshot(1201, filled(2));
    QCOMPARE(cache->getSnapshotPUIDs().count(1201), 1);
    QCOMPARE(cache->getSnapshotParams(1201).mode, filled(2).mode);
    QVERIFY(cache->anySnapshots());
    cache->removeSnapshot(1201);
}

void TestPresetCaches::removingSnapshotKeepsGroups()
{
    VXPresetsCache *cache = VXPresetsCache::instance();
    VXFilterParamGroup group;
    cache->insertSnapshot(1301, filled(3));
    cache->insertSnapshot(1301, VXPresetsCache::GroupMap{{QStringLiteral("1Mode"), &group}});
    cache->removeSnapshot(1301);
    QVERIFY(!cache->snapshotExists(1301));
    QCOMPARE(cache->getSnapshotFEParams(1301).value(QStringLiteral("1Mode")), &group);
    // An absent id changes nothing.
    cache->removeSnapshot(1302);
}

void TestPresetCaches::itemsAreNotOwned()
{
    VXPresetsCache *cache = VXPresetsCache::instance();
    auto item = std::make_unique<PresetItem>();
    item->m_name = QStringLiteral("Kept");
    QVERIFY(!cache->getPresetItem(1401));
    cache->insertPreset(1401, item.get());
    QVERIFY(cache->presetExists(1401));
    cache->removePreset(1401);
    QVERIFY(!cache->presetExists(1401));
    // Still alive for the tiles that point to it.
    QCOMPARE(item->m_name, QStringLiteral("Kept"));
}

void TestPresetCaches::dropsLeastRecentlyUsed()
{
    VXPreviewCache *cache = VXPreviewCache::instance();
    cache->setByteBudget(3 * 400);
    QPixmap p = picture();
    for (int id = 1; id <= 3; ++id)
        QVERIFY(cache->insert(id, kSide, &p));
    // Using 1 makes 2 the least recently used, which the fourth one pushes out.
    QVERIFY(cache->getPreview(1, kSide));
    QVERIFY(cache->insert(4, kSide, &p));
    QVERIFY(cache->previewExists(1, kSide));
    QVERIFY(!cache->previewExists(2, kSide));
    QVERIFY(cache->previewExists(3, kSide));
    QVERIFY(cache->previewExists(4, kSide));
    QVERIFY(cache->bytesUsed() <= cache->byteBudget());
}

void TestPresetCaches::oversizedPictureIsStillReturned()
{
    VXPreviewCache *cache = VXPreviewCache::instance();
    cache->setByteBudget(100);
    QPixmap p = picture(Qt::green);
    QPixmap *answered = cache->insert(5, kSide, &p);
    QVERIFY(answered);
    QCOMPARE(answered->toImage().pixelColor(0, 0), QColor(Qt::green));
    QVERIFY(!cache->previewExists(5, kSide));
    QCOMPARE(cache->count(), 0);
}

void TestPresetCaches::replacingKeepsOneEntry()
{
    VXPreviewCache *cache = VXPreviewCache::instance();
    QPixmap red = picture(Qt::red);
    QPixmap blue = picture(Qt::blue);
    cache->insert(6, kSide, &red);
    cache->insert(6, kSide, &blue);
    QCOMPARE(cache->count(), 1);
    QCOMPARE(cache->getPreview(6, kSide)->toImage().pixelColor(0, 0), QColor(Qt::blue));
    // The caller keeps its own picture.
    QCOMPARE(blue.width(), 10);
}

void TestPresetCaches::removeAndClearWithoutEntries()
{
    VXPreviewCache *cache = VXPreviewCache::instance();
    cache->remove(77);
    cache->clearCache();
    QCOMPARE(cache->count(), 0);
    QVERIFY(!cache->getPreview(77, kSide));
    QVERIFY(!cache->insert(78, kSide, nullptr));
}

QTEST_MAIN(TestPresetCaches)
#include "tst_preset_caches.moc"
