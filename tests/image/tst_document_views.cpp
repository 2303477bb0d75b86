/*
 * Checks how a MyImageData document draws into a view image and what it signals while doing so.
 * The small tests use an 8 x 6 document whose view is painted with a marker colour, so a pixel
 * still holding the marker was not composed. The processed-view test runs a script through a
 * module instead, counting runs by the filterDone signal and repaints by the recording owner. The
 * history test gives the document a history that logs its calls, then compares the log and the
 * reported statuses. Each test function builds its own documents.
 */
#include "DocumentFixture.h"
#include "engine/VXFilterParamGroup.h"
#include "plugin/interface/VXFilterStatus.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"

#include <QtTest>

// How the document composes the view for each view mode, answers mode
// changes and update requests, keeps its region of interest, and passes
// parameter-history commands on.
class TestDocumentViews : public QObject {
    Q_OBJECT
private slots:
    // The document's signals pass rectangles by reference.
    void initTestCase() { qRegisterMetaType<QRect>("QRect&"); }
    // Qt Test calls the slot with the _data suffix first and then runs the matching slot once for
    // each row it added, so the two names must stay in step.
    void composition_data();
    void composition();
    void sameModeChangesNothing();
    void wholeImageUpdate();
    void processedModeRunsOnlyWhenOutOfDate();
    void regionOfInterest_data();
    void regionOfInterest();
    void visibleAreaMarksPreviewOutOfDate_data();
    void visibleAreaMarksPreviewOutOfDate();
    void historyCommands_data();
    void historyCommands();
};

namespace {

// Composed pixels in the small document have a blue of 200, 100 or 0, so the marker with its blue
// of 3 cannot be mistaken for one.
const QRgb kMarker = qRgb(1, 2, 3);
const QColor kOverlay(200, 0, 0);

// Red tells the column and green the row, so a shifted pixel shows. In an 8 x 6 picture the
// largest values are 7 * 30 = 210 and 5 * 40 = 200; more than 9 columns or 7 rows would pass 255
// and wrap, since qRgb keeps the low eight bits.
QRgb photoColour(int x, int y)
{
    return qRgb(x * 30, y * 40, 200);
}

// Channel by channel: p moved toward c by share (of 256).
QRgb toward(QRgb p, QRgb c, int share)
{
    // Adding 128 before the shift rounds to nearest. At share 128, pixel (30, 40, 200) moved
    // toward (200, 0, 0) gives 30 + 85 = 115, 40 - 20 = 20 and 200 - 100 = 100.
    auto mix = [share](int a, int b) { return a + (((b - a) * share + 128) >> 8); };
    return qRgb(mix(qRed(p), qRed(c)), mix(qGreen(p), qGreen(c)), mix(qBlue(p), qBlue(c)));
}

// An 8 x 6 picture with its view (filled with the marker) and a main mask
// whose left half is set.
struct SmallDocument {
    // Members are destroyed in reverse order, so the document goes before the planes, view, mask
    // and owner whose addresses it was given. Keep it last.
    PhotoPlanes planes;
    QImage view{8, 6, QImage::Format_ARGB32};
    QImage mask{8, 6, QImage::Format_Indexed8};
    RecordingOwner owner;
    MyImageData document{&owner};

    SmallDocument()
    {
        planes.fill(8, 6, photoColour);
        QVector<QRgb> greys;
        for (int i = 0; i < 256; ++i)
            greys << qRgb(i, i, i);
        // For an indexed image setPixel takes a table index and rejects one beyond the colour
        // table, so the table has to be set before the loop writes 255.
        mask.setColorTable(greys);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                mask.setPixel(x, y, x < 4 ? 255 : 0);
        owner.view = &view;
        document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode, 8, 6,
                       &view);
        // Painted after setup, so whatever setup may have left in the view does not count as
        // composed.
        view.fill(kMarker);
        document.setMask(&mask, nullptr, nullptr);
        document.setOverlayColor(kOverlay);
    }
};

} // namespace

void TestDocumentViews::composition_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("unprocessed") << int(MyImageData::UnprocessedView);
    QTest::newRow("unprocessed with mask overlay") << int(MyImageData::MaskOverlayView);
    QTest::newRow("second view") << int(MyImageData::SecondView);
    QTest::newRow("mask overlay only") << int(MyImageData::MaskOnlyView);
}

void TestDocumentViews::composition()
{
    QFETCH(int, mode);
    SmallDocument d;
    // The document starts in mode 0: leave it first, so that every row is a change of mode.
    if (mode == MyImageData::UnprocessedView)
        d.document.modeChange(QRect(), MyImageData::SecondView);
    // Watching starts after the preparatory switch above, so that switch is not counted.
    QSignalSpy changed(&d.document, &MyImageData::modeChanged);
    // Covers columns 1 to 5 and rows 1 to 4, so it crosses the mask edge between columns 3 and 4
    // and leaves a border on every side that must keep the marker.
    const QRect rect(1, 1, 5, 4);
    d.document.modeChange(rect, mode);
    QCOMPARE(d.document.previewMode(), mode);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toRect(), rect);

    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const QRgb image = photoColour(x, y);
            const bool masked = x < 4;
            QRgb expected = kMarker;
            if (rect.contains(x, y)) {
                switch (mode) {
                case MyImageData::UnprocessedView:
                    expected = image;
                    break;
                case MyImageData::MaskOverlayView:
                    expected = masked ? toward(image, kOverlay.rgb(), 128) : image;
                    break;
                // Only the overlay is painted here: unmasked pixels inside the rectangle keep what
                // the view held before.
                case MyImageData::MaskOnlyView:
                    expected = masked ? kOverlay.rgb() : kMarker;
                    break;
                // The second view leaves the document's view image alone, so the marker is
                // expected inside the rectangle too.
                default:
                    break;
                }
            }
            // The alpha byte is masked off; only the colour is compared.
            QVERIFY2((d.view.pixel(x, y) & 0xffffff) == (expected & 0xffffff),
                     qPrintable(QStringLiteral("(%1, %2): %3 instead of %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(d.view.pixel(x, y) & 0xffffff, 6, 16)
                                    .arg(expected & 0xffffff, 6, 16)));
        }
}

void TestDocumentViews::sameModeChangesNothing()
{
    SmallDocument d;
    QSignalSpy changed(&d.document, &MyImageData::modeChanged);
    // A new document is already in this mode, so the request must neither signal nor draw, even
    // with a rectangle covering the whole image.
    d.document.modeChange(QRect(0, 0, 8, 6), MyImageData::UnprocessedView);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(d.view.pixel(3, 3), kMarker);
}

void TestDocumentViews::wholeImageUpdate()
{
    SmallDocument d;
    QSignalSpy updated(&d.document, &MyImageData::updateView);
    // A null rectangle stands for the whole image, and the signal carries the resolved rectangle
    // rather than the null one.
    d.document.requestUpdate(QRect());
    QCOMPARE(updated.count(), 1);
    QCOMPARE(updated.first().at(0).toRect(), QRect(0, 0, 8, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            QCOMPARE(d.view.pixel(x, y), photoColour(x, y));
    // A rectangle reaching outside the image is composed where it overlaps.
    d.view.fill(kMarker);
    // The overlap is columns 6 and 7 of rows 4 and 5, so (7, 5) is drawn while (5, 5), one column
    // to the left, is not.
    d.document.requestUpdate(QRect(6, 4, 10, 10));
    QCOMPARE(d.view.pixel(7, 5), photoColour(7, 5));
    QCOMPARE(d.view.pixel(5, 5), kMarker);
}

void TestDocumentViews::processedModeRunsOnlyWhenOutOfDate()
{
    PhotoPlanes planes;
    QVERIFY(planes.load(QStringLiteral("fruits.jpg"), false));
    ModuleRig rig;
    rig.useScript(greyScript());
    QImage view(planes.width, planes.height, QImage::Format_ARGB32);
    RecordingOwner owner;
    owner.view = &view;
    owner.effect = rig.script();
    MyImageData document(&owner);
    QCOMPARE(document.setup(planes.plane(0), planes.plane(1), planes.plane(2), planes.rowBytes, planes.sampleMode,
                            planes.width, planes.height, &view),
             0);
    document.setModule(rig.module());
    QCOMPARE(rig.module()->setupFilter(rig.script()), int(VXStatusSuccess));
    document.setInRectDec(document.imageRect(), 4);
    QVERIFY(document.needsUpdate());
    QSignalSpy runs(&document, &MyImageData::filterDone);

    // Out of date: switching to the processed view runs the effect.
    document.modeChange(QRect(), MyImageData::ProcessedView);
    QCOMPARE(runs.count(), 1);
    QVERIFY(document.processedImage());
    QVERIFY(!document.needsUpdate());
    QCOMPARE(owner.repaints.size(), 1);
    QCOMPARE(owner.repaints.first(), document.imageRect());
    QCOMPARE(owner.progressEnds, 1);
    // Kept for the return to this view below, where the same colour must come back without another
    // run.
    const QRgb processed = view.pixel(100, 100);
    QCOMPARE(qRed(processed), qBlue(processed));

    // Back to the original and again to the processed view: the last preview, no run.
    QSignalSpy changed(&document, &MyImageData::modeChanged);
    document.modeChange(document.imageRect(), MyImageData::UnprocessedView);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(view.pixel(100, 100), document.fullImage()->pixel(100, 100));
    document.modeChange(QRect(), MyImageData::ProcessedView);
    QCOMPARE(runs.count(), 1);
    // The two switches together add one repaint to the one left by the first run.
    QCOMPARE(owner.repaints.size(), 2);
    QCOMPARE(view.pixel(100, 100), processed);

    // In the processed view an update request is a new run.
    document.requestUpdate(QRect());
    QCOMPARE(runs.count(), 2);
}

void TestDocumentViews::regionOfInterest_data()
{
    QTest::addColumn<QRect>("asked");
    QTest::addColumn<QRect>("kept");
    QTest::newRow("inside") << QRect(1, 1, 3, 2) << QRect(1, 1, 3, 2);
    QTest::newRow("overhanging") << QRect(6, 4, 5, 5) << QRect(6, 4, 2, 2);
    // These corners give a width of 2 - 5 + 1 = -2, and the height is -2 as well; the document is
    // expected to keep the 4 x 4 rectangle between the same corners.
    QTest::newRow("drawn backwards") << QRect(QPoint(5, 4), QPoint(2, 1)) << QRect(QPoint(2, 1), QPoint(5, 4));
    QTest::newRow("outside") << QRect(20, 20, 4, 4) << QRect();
}

void TestDocumentViews::regionOfInterest()
{
    QFETCH(QRect, asked);
    QFETCH(QRect, kept);
    SmallDocument d;
    QCOMPARE(d.document.roi(), QRect(0, 0, 8, 6));
    d.document.setRoi(asked);
    // Only emptiness is compared for the outside row, because empty rectangles may differ in their
    // coordinates.
    QCOMPARE(d.document.roi().isEmpty(), kept.isEmpty());
    if (!kept.isEmpty())
        QCOMPARE(d.document.roi(), kept);
}

void TestDocumentViews::visibleAreaMarksPreviewOutOfDate_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("outOfDate");
    QTest::newRow("unprocessed view") << int(MyImageData::UnprocessedView) << true;
    QTest::newRow("mask overlay") << int(MyImageData::MaskOverlayView) << false;
}

void TestDocumentViews::visibleAreaMarksPreviewOutOfDate()
{
    QFETCH(int, mode);
    QFETCH(bool, outOfDate);
    SmallDocument d;
    d.document.modeChange(QRect(), mode);
    // Cleared after the mode change, so a flag found set below can only come from setInRectDec.
    d.document.setNeedsUpd(false);
    // The area is cut to the image, leaving 8 - 2 = 6 columns and 6 - 2 = 4 rows, and a decimation
    // of 0 is raised to 1.
    d.document.setInRectDec(QRect(2, 2, 20, 20), 0);
    QCOMPARE(d.document.needsUpdate(), outOfDate);
    QCOMPARE(d.document.inRect(), QRect(2, 2, 6, 4));
    QCOMPARE(d.document.decimation(), 1);
}

namespace {

// Records the commands and holds the snapshots as the real history will.
class FakeHistory : public VxParamHistoryInterface {
public:
    explicit FakeHistory(QStringList *calls) : m_calls(calls) {}
    ~FakeHistory() override
    {
        for (auto &snapshot : m_snapshots)
            qDeleteAll(snapshot);
    }
    // Takes over the groups: the map holds plain pointers, and the destructor deletes them.
    void add(QMap<QString, VXFilterParamGroup *> snapshot) override
    {
        *m_calls << QStringLiteral("add %1").arg(snapshot.size());
        m_snapshots << snapshot;
    }
    bool undo() override { return record(QStringLiteral("undo")); }
    bool redo() override { return record(QStringLiteral("redo")); }
    void clearAll() override { record(QStringLiteral("clear")); }
    // Depends on the number of snapshots alone. Undo, redo and clear do not change that number, so
    // the status stays at 1 once two snapshots were added.
    int status() const override { return m_snapshots.size() > 1 ? 1 : 0; }

private:
    bool record(const QString &call)
    {
        *m_calls << call;
        return true;
    }
    // Not owned. The test declares the list after the document, so it is destroyed first; the
    // destructor above must not write to it.
    QStringList *m_calls;
    QList<QMap<QString, VXFilterParamGroup *>> m_snapshots;
};

} // namespace

void TestDocumentViews::historyCommands_data()
{
    QTest::addColumn<QList<int>>("commands");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QList<int>>("statuses");
    // Command 0 clears, 1 adds, 2 undoes and 3 redoes. The first add leaves one snapshot and
    // reports 0, the second makes two and reports 1.
    QTest::newRow("add twice, undo, redo") << QList<int>{1, 1, 2, 3}
                                           << QStringList{"add 1", "add 1", "undo", "redo"}
                                           << QList<int>{0, 1, 1, 1};
    QTest::newRow("clear") << QList<int>{0} << QStringList{"clear"} << QList<int>{0};
    QTest::newRow("unknown command still reports") << QList<int>{7, -1} << QStringList() << QList<int>{0, 0};
}

void TestDocumentViews::historyCommands()
{
    QFETCH(QList<int>, commands);
    QFETCH(QStringList, calls);
    QFETCH(QList<int>, statuses);
    ModuleRig rig;
    rig.useScript(greyScript());
    QCOMPARE(rig.module()->setupFilter(rig.script()), int(VXStatusSuccess));
    MyImageData document;
    document.setModule(rig.module());
    QStringList seen;
    document.setParamHistory(std::make_unique<FakeHistory>(&seen));
    QSignalSpy status(&document, &MyImageData::paramHistoryStatusChange);
    for (int command : commands)
        document.paramHistoryRequest(command);
    QCOMPARE(seen, calls);
    QList<int> reported;
    for (const auto &args : status)
        reported << args.at(0).toInt();
    QCOMPARE(reported, statuses);

    // Without a history every command reports "nothing to undo or redo".
    MyImageData bare;
    bare.setParamHistory(nullptr);
    QSignalSpy bareStatus(&bare, &MyImageData::paramHistoryStatusChange);
    bare.paramHistoryRequest(1);
    QCOMPARE(bareStatus.count(), 1);
    QCOMPARE(bareStatus.first().at(0).toInt(), 0);
}

// The moc output is included below because the Q_OBJECT class is defined in a source file, not in
// a header.
QTEST_MAIN(TestDocumentViews)
#include "tst_document_views.moc"
