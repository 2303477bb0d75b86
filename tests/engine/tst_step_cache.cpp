#include "engine/VXStepCache.h"
#include "plugin/interface/VXEffectInterface.h"

#include <QtTest>

namespace {
// A plug-in that only notes which records it was asked to release.
class Maker : public VXEffectInterface {
public:
    QList<VXPImage *> released;

    QStringList effectNames() override { return {}; }
    QMap<QString, float> *libParamsMap(QString) override { return nullptr; }
    void updateParamValue(QString, double) override {}
    int applyEffect(QString, VXEffectPluginIO *) override { return 1; }
    QString errorString() override { return {}; }
    void deAlloc(VXPImage *image) override { released << image; }
    int uiFeedbackImage(VXQtImage *, VXUIFeedbackImageType) override { return 0; }
    bool hasAdjustableMaskOutput(QString) override { return false; }
    void setMaskFilename(QString) override {}
    void updateEvent(VXQPluginUpdateEventType) override {}
    void setCurve(QPolygon, VXCurveMode) override {}
    void setPath(QString, VXQPluginPathType) override {}
    int requirements() override { return 0; }
};

// A record as a plug-in leaves it after filling it.
VXPImage *filled(VXPImage *record)
{
    static uint8_t pixel;
    record->planes[0] = &pixel;
    return record;
}
} // namespace

// Every buffer of the step cache goes back to the plug-in that made it, also
// when the cache is cleared or destroyed while another plug-in is current.
class TestStepCache : public QObject {
    Q_OBJECT
private slots:
    void buffersGoBackToTheirMaker_data();
    void buffersGoBackToTheirMaker();
    void sharedOutputIsReleasedOnce();
};

void TestStepCache::buffersGoBackToTheirMaker_data()
{
    QTest::addColumn<QString>("release");
    QTest::newRow("free every step") << "free";
    QTest::newRow("clear") << "clear";
    QTest::newRow("destroy") << "destroy";
}

void TestStepCache::buffersGoBackToTheirMaker()
{
    QFETCH(QString, release);
    Maker a, b;
    auto cache = std::make_unique<VXStepCache>();
    VXPImage *first = filled(cache->recordFor(1, &a));
    cache->keepOutput(1, first, &a);
    VXPImage *second = filled(cache->recordFor(2, &b));
    cache->keepOutput(2, second, &b);
    // A step that failed after the plug-in gave its record buffers.
    VXPImage *failed = filled(cache->recordFor(3, &b));
    if (release == QLatin1String("free")) {
        cache->freeOutput(1);
        cache->freeOutput(2);
        QCOMPARE(a.released, QList<VXPImage *>{first});
        QCOMPARE(b.released, QList<VXPImage *>{second});
        return;
    }
    if (release == QLatin1String("clear"))
        cache->freeAll();
    else
        cache.reset();
    QCOMPARE(a.released, QList<VXPImage *>{first});
    QCOMPARE(b.released, (QList<VXPImage *>{second, failed}));
}

void TestStepCache::sharedOutputIsReleasedOnce()
{
    Maker maker;
    VXStepCache cache;
    VXPImage *record = filled(cache.recordFor(1, &maker));
    cache.keepOutput(1, record, &maker);
    cache.keepOutput(2, record, &maker);
    cache.freeOutput(1);
    QVERIFY(maker.released.isEmpty());
    cache.freeAll();
    QCOMPARE(maker.released, QList<VXPImage *>{record});
}

QTEST_MAIN(TestStepCache)
#include "tst_step_cache.moc"
