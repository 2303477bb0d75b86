#include "QuickLookFixture.h"
#include "WindowFixture.h"

#include "presets/PresetItem.h"
#include "presets/VxThumbQueue.h"
#include "window/VxMainWindow.h"
#include "window/VxPresetThumbRenderer.h"
#include "window/VxMaskSlots.h"
#include "window/VxThumbPool.h"
#include "window/VxToolController.h"
#include "window/VxWindowTools.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Thumbnails rendered side by side on the render threads of the window's
// renderer, through the real module, plug-in and engine.
class TestThumbBatch : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rendersWhatTheWindowRenders();
    void aTileIsRenderedToCoverItsSize_data();
    void aTileIsRenderedToCoverItsSize();
    void answersAreMadeToSize_data();
    void answersAreMadeToSize();
    void staleRequestsDeliverNothing_data();
    void staleRequestsDeliverNothing();
    void aRenderUnderWayGivesWayToTheWindow();
    void aRenderDroppedWhileGivingWayEnds_data();
    void aRenderDroppedWhileGivingWayEnds();
    void paintedMasksShowInThumbnails();
    void colourBorrowedFromThePhotographComesThrough();

private:
    HostPlanes m_planes;
};

namespace {

// The shown window of a host run over the photograph, with the presets of
// one collection read for its renderer.
struct Rig {
    explicit Rig(HostPlanes &planes)
        : window(showHostWindow(planes, QSize(1100, 760))),
          renderer(window ? static_cast<VxPresetThumbRenderer *>(window->presetOwner()) : nullptr)
    {
        if (renderer)
            panel.readCollection(QStringLiteral("Painting"), renderer);
    }
    bool ready() const { return renderer && panel.presets().size() >= 4; }
    // The hover preview's size: what the window's own pass renders.
    int side() const { return renderer->previewSize(); }
    // The window's own pass of preset k, made to that size as the queue makes its answers.
    QImage ownThumbnail(int k) const
    {
        return PresetItem::thumbnailSized(window->procPresetThumbView(preset(k)), side());
    }
    PresetItem *preset(int k) const { return panel.presets()[size_t(k)].get(); }

    WindowTestScope scope;
    std::unique_ptr<VxMainWindow> window;
    VxPresetThumbRenderer *renderer;
    InstalledCollectionPanel panel;
};

// The tickets a spy on thumbnailReady has seen.
QList<int> tickets(const QSignalSpy &spy)
{
    QList<int> seen;
    for (const QList<QVariant> &arguments : spy)
        seen << arguments.at(0).toInt();
    return seen;
}

} // namespace

void TestThumbBatch::initTestCase()
{
    QVERIFY(m_planes.load(QStringLiteral(FACETRA_TEST_DATA "/fruits.jpg"), false));
}

void TestThumbBatch::rendersWhatTheWindowRenders()
{
    Rig rig(m_planes);
    QVERIFY(rig.ready());
    const std::unique_ptr<VxThumbQueue> queue = rig.renderer->newThumbQueue();
    QSignalSpy spy(queue.get(), &VxThumbQueue::thumbnailReady);
    for (int k = 0; k < 4; ++k)
        QVERIFY(queue->request(rig.preset(k), k, rig.side()));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 4, 60000);
    for (const QList<QVariant> &arguments : spy) {
        const int ticket = arguments.at(0).toInt();
        const QImage image = arguments.at(1).value<QImage>();
        QVERIFY(!image.isNull());
        // The same picture as the window's own module makes, one at a time.
        const QImage own = rig.ownThumbnail(ticket);
        QCOMPARE(image.convertToFormat(own.format()), own);
    }
}

void TestThumbBatch::aTileIsRenderedToCoverItsSize_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<int>("side");
    QTest::newRow("12 MP, a tile of a 1600-pixel window") << QSize(4000, 3000) << 360;
    QTest::newRow("12 MP upright") << QSize(3000, 4000) << 360;
    QTest::newRow("just over a whole number of tiles") << QSize(4000, 3000) << 399;
    QTest::newRow("the test photograph, a small tile") << QSize(512, 480) << 120;
    QTest::newRow("a photograph smaller than the tile") << QSize(300, 200) << 360;
}

void TestThumbBatch::aTileIsRenderedToCoverItsSize()
{
    QFETCH(QSize, photo);
    QFETCH(int, side);
    Rig rig(m_planes);
    QVERIFY(rig.ready());
    const int decimation = rig.renderer->decimationFor(photo, side);
    const int longest = qMax(photo.width(), photo.height()) / decimation;
    // Never enlarged to the tile, and no more than twice its size: the
    // render's work grows with its pixels.
    if (qMax(photo.width(), photo.height()) < side)
        QCOMPARE(decimation, 1);
    else
        QVERIFY2(longest >= side && longest < 2 * side, qPrintable(QString::number(longest)));
}

void TestThumbBatch::answersAreMadeToSize_data()
{
    QTest::addColumn<int>("side");
    QTest::newRow("a small tile") << 120;
    QTest::newRow("a tile") << 360;
}

void TestThumbBatch::answersAreMadeToSize()
{
    QFETCH(int, side);
    Rig rig(m_planes);
    QVERIFY(rig.ready());
    const std::unique_ptr<VxThumbQueue> queue = rig.renderer->newThumbQueue();
    QSignalSpy spy(queue.get(), &VxThumbQueue::thumbnailReady);
    QVERIFY(queue->request(rig.preset(0), 0, side));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 60000);
    const QImage image = spy.at(0).at(1).value<QImage>();
    QCOMPARE(qMax(image.width(), image.height()), side);
    // The photograph is 512 × 480: its shape kept, to the pixel.
    QVERIFY2(qAbs(image.height() - side * 480.0 / 512.0) <= 1.0, qPrintable(QString::number(image.height())));
}

void TestThumbBatch::staleRequestsDeliverNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("the view cancels") << QStringLiteral("cancel");
    QTest::newRow("the photograph or effect changes") << QStringLiteral("source");
}

void TestThumbBatch::staleRequestsDeliverNothing()
{
    QFETCH(QString, change);
    Rig rig(m_planes);
    QVERIFY(rig.ready());
    const int count = int(rig.panel.presets().size());
    const std::unique_ptr<VxThumbQueue> queue = rig.renderer->newThumbQueue();
    QSignalSpy spy(queue.get(), &VxThumbQueue::thumbnailReady);
    // More than the threads take at once: some are under way, some wait.
    for (int round = 0; round < 4; ++round) {
        for (int k = 0; k < count; ++k)
            QVERIFY(queue->request(rig.preset(k), round * count + k, rig.side()));
    }
    if (change == QLatin1String("cancel"))
        queue->cancel();
    else
        rig.renderer->sourceChanged();
    // Every render under way ends and posts what it would deliver.
    rig.renderer->pool().waitForDone();
    QCoreApplication::sendPostedEvents(queue.get());
    QCOMPARE(tickets(spy), QList<int>());

    // The queue serves what is asked after the change.
    const int fresh = 4 * count;
    QVERIFY(queue->request(rig.preset(1), fresh, rig.side()));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 60000);
    QCOMPARE(tickets(spy), QList<int>{fresh});
}

void TestThumbBatch::aRenderUnderWayGivesWayToTheWindow()
{
    Rig rig(m_planes);
    QVERIFY(rig.ready());
    const std::unique_ptr<VxThumbQueue> queue = rig.renderer->newThumbQueue();
    QSignalSpy spy(queue.get(), &VxThumbQueue::thumbnailReady);
    VxThumbPool &pool = rig.renderer->pool();
    QVERIFY(queue->request(rig.preset(2), 7, rig.side()));
    QCOMPARE(pool.runningCount(), 1);
    // The window's run reports progress: the render stops and waits, holding
    // nothing the window's run needs.
    pool.windowRunning();
    QTRY_COMPARE_WITH_TIMEOUT(pool.waitingCount(), 1, 60000);
    QCOMPARE(pool.runningCount(), 0);
    QCOMPARE(spy.count(), 0);
    // After the run it is rendered again, whole.
    pool.resume();
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 60000);
    QCOMPARE(spy.at(0).at(0).toInt(), 7);
    const QImage own = rig.ownThumbnail(2);
    QCOMPARE(spy.at(0).at(1).value<QImage>().convertToFormat(own.format()), own);
}

void TestThumbBatch::aRenderDroppedWhileGivingWayEnds_data()
{
    staleRequestsDeliverNothing_data();
}

void TestThumbBatch::aRenderDroppedWhileGivingWayEnds()
{
    QFETCH(QString, change);
    Rig rig(m_planes);
    QVERIFY(rig.ready());
    const std::unique_ptr<VxThumbQueue> queue = rig.renderer->newThumbQueue();
    QSignalSpy spy(queue.get(), &VxThumbQueue::thumbnailReady);
    VxThumbPool &pool = rig.renderer->pool();
    QVERIFY(queue->request(rig.preset(0), 1, rig.side()));
    pool.windowRunning();
    if (change == QLatin1String("cancel"))
        queue->cancel();
    else
        rig.renderer->sourceChanged();
    // It ends without waiting for the window's run, and nothing is left to run.
    QTRY_COMPARE_WITH_TIMEOUT(pool.runningCount(), 0, 60000);
    QCOMPARE(pool.waitingCount(), 0);
    pool.resume();
    QCOMPARE(pool.runningCount(), 0);
    QCoreApplication::sendPostedEvents(queue.get());
    QCOMPARE(tickets(spy), QList<int>());
}

void TestThumbBatch::paintedMasksShowInThumbnails()
{
    Rig rig(m_planes);
    QVERIFY(rig.ready());
    const std::unique_ptr<VxThumbQueue> queue = rig.renderer->newThumbQueue();
    QSignalSpy spy(queue.get(), &VxThumbQueue::thumbnailReady);
    QVERIFY(queue->request(rig.preset(1), 0, rig.side()));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 60000);
    const QImage unpainted = spy.at(0).at(1).value<QImage>();

    // Brush Out painted over the left half of the photograph, after the
    // thumbnails' copy of it was made.
    VxToolController &tools = rig.window->tools()->controller();
    QVERIFY(tools.switchSlot(VxMaskSlots::BrushOut));
    QImage &mask = *tools.masks().image(VxMaskSlots::BrushOut);
    for (int y = 0; y < mask.height(); ++y)
        std::fill(mask.scanLine(y), mask.scanLine(y) + mask.width() / 2, uchar(254));
    // The window's own pass sees the mask, as the final result does.
    const QImage own = rig.ownThumbnail(1);
    QVERIFY(!own.isNull());
    QVERIFY(own != unpainted.convertToFormat(own.format()));

    QVERIFY(queue->request(rig.preset(1), 1, rig.side()));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 60000);
    QCOMPARE(spy.at(1).at(1).value<QImage>().convertToFormat(own.format()), own);
}

void TestThumbBatch::colourBorrowedFromThePhotographComesThrough()
{
    Rig rig(m_planes);
    QVERIFY(rig.ready());
    // Color painted everywhere: the picture's tones with the photograph's colours.
    VxToolController &tools = rig.window->tools()->controller();
    QVERIFY(tools.switchSlot(VxMaskSlots::Color));
    tools.masks().image(VxMaskSlots::Color)->fill(254);
    const QImage own = rig.ownThumbnail(1);
    QVERIFY(!own.isNull());
    const std::unique_ptr<VxThumbQueue> queue = rig.renderer->newThumbQueue();
    QSignalSpy spy(queue.get(), &VxThumbQueue::thumbnailReady);
    QVERIFY(queue->request(rig.preset(1), 0, rig.side()));
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 60000);
    const QImage thumbnail = spy.at(0).at(1).value<QImage>().convertToFormat(own.format());
    QCOMPARE(thumbnail.size(), own.size());
    // The window's pass reads single pixels of the full-size photograph, the
    // threads the reduced copy's block means at the same places: the
    // colours agree but for the finest detail.
    double difference = 0;
    int coloured = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            const QColor a = own.pixelColor(x, y), b = thumbnail.pixelColor(x, y);
            difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            coloured += b.hsvSaturation() > 40;
        }
    }
    const int pixels = own.width() * own.height();
    QVERIFY2(difference / (3.0 * pixels) < 4.0, qPrintable(QString::number(difference / (3.0 * pixels))));
    QVERIFY2(coloured > pixels / 4, qPrintable(QString::number(coloured)));
}

QTEST_MAIN(TestThumbBatch)
#include "tst_thumb_batch.moc"
