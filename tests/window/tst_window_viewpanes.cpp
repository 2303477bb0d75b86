// The window's preview views on their own: the side panes around the
// preview, and the view commands before there is a picture.
#include "window/VxToolController.h"
#include "window/VxToolHost.h"
#include "window/VxViewHost.h"
#include "window/VxWindowRuns.h"
#include "window/VxRunHost.h"
#include "window/VxWindowViews.h"
#include "window/VxWindowWidgets.h"

#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QtTest>

namespace {

// A window without a picture: no document, no module, nothing runs.
class NoPictureHost : public VxViewHost, public VxRunHost {
public:
    MyImageData *viewDocument() const override { return nullptr; }
    VXFiltersAndEffectsModule *viewModule() const override { return nullptr; }
    bool viewsReady() const override { return false; }
    bool finalApplyRunning() const override { return false; }
    QSize viewImageSize() const override { return QSize(); }
    bool isNoWindow() const override { return false; }
    QFileInfo currentEffectFile() const override { return QFileInfo(); }
    int callDoFilter() override { return ++runs; }
    void changeDocumentMode(QRect &, int) override {}
    void updateStatusTip(const QString &, bool) override {}
    bool runUnderWay() const override { return false; }
    VXFiltersAndEffectsModule *runModule() const override { return nullptr; }
    bool progressMayPump() const override { return false; }
    void showUserInfo(QString) override {}

    int runs = 0;
};

// The tool controller's host: none of its calls matter here.
class NoTools : public VxToolHost {
public:
    void setCanvasMouseMode(int) override {}
    void setCanvasBrushMode(int) override {}
    void setCanvasToolValue(int) override {}
    void setCanvasSmartBrushRatio(double) override {}
    void setCanvasLineWidth(int) override {}
    void setCanvasCursor(int, int) override {}
    double canvasZoom() const override { return 1.0; }
    void updateStatusTip(const QString &, bool) override {}
    void setWindowCursor(const QCursor &) override {}
    void unsetWindowCursor() override {}
    int callDoFilter() override { return 0; }
    void showProcessedAfterPick() override {}
    bool loupeShown() const override { return false; }
    bool loupeMode() const override { return false; }
    void setLoupeAt(const QPoint &) override {}
    void enterLoupeMode() override {}
    bool finalApplyRunning() const override { return false; }
    QSize imageSize() const override { return QSize(); }
};

// Three panes in a splitter with their buttons, as the window lays them out.
struct PaneRig {
    PaneRig()
        : tools(&toolHost)
        , runs(&host, ui)
        , views(&host, ui, tools, runs)
    {
        window.resize(900, 400);
        auto *splitter = new QSplitter(&window);
        splitter->resize(900, 400);
        for (int i = 0; i < 3; ++i) {
            // A label asks for a width, as the real panes do.
            auto *pane = new QLabel(QStringLiteral("pane %1").arg(i), splitter);
            pane->setMinimumWidth(i == 1 ? 300 : 0);
            splitter->addWidget(pane);
        }
        splitter->setCollapsible(1, false);
        ui.mainSplitter = splitter;
        ui.leftPanelButton = new QToolButton(&window);
        ui.leftPanelButton->setArrowType(Qt::LeftArrow);
        ui.rightPanelButton = new QToolButton(&window);
        ui.rightPanelButton->setArrowType(Qt::RightArrow);
        window.show();
    }

    QToolButton *button(int pane) const { return pane == 0 ? ui.leftPanelButton : ui.rightPanelButton; }
    void toggle(int pane) { pane == 0 ? views.moveLeftSplitter() : views.moveRightSplitter(); }

    QWidget window;
    NoPictureHost host;
    NoTools toolHost;
    VxToolController tools;
    VxWindowWidgets ui;
    VxWindowRuns runs;
    VxWindowViews views;
};

} // namespace

class TestWindowViewPanes : public QObject {
    Q_OBJECT
private slots:
    void paneToggles_data();
    void paneToggles();
    void paneDraggedShutOpensAtItsWidth();
    void commandsWithoutAPicture();
};

void TestWindowViewPanes::paneToggles_data()
{
    QTest::addColumn<int>("pane");
    QTest::addColumn<int>("hiddenArrow");
    QTest::addColumn<int>("shownArrow");
    // The arrow points the way the pane would go.
    QTest::newRow("left") << 0 << int(Qt::RightArrow) << int(Qt::LeftArrow);
    QTest::newRow("right") << 2 << int(Qt::LeftArrow) << int(Qt::RightArrow);
}

void TestWindowViewPanes::paneToggles()
{
    QFETCH(int, pane);
    QFETCH(int, hiddenArrow);
    QFETCH(int, shownArrow);
    PaneRig rig;
    QWidget *widget = rig.ui.mainSplitter->widget(pane);
    rig.toggle(pane);
    QVERIFY(widget->isHidden());
    QCOMPARE(int(rig.button(pane)->arrowType()), hiddenArrow);
    // The other pane stays as it was.
    QVERIFY(!rig.ui.mainSplitter->widget(2 - pane)->isHidden());
    rig.toggle(pane);
    QVERIFY(!widget->isHidden());
    QCOMPARE(int(rig.button(pane)->arrowType()), shownArrow);
}

void TestWindowViewPanes::paneDraggedShutOpensAtItsWidth()
{
    PaneRig rig;
    QSplitter *splitter = rig.ui.mainSplitter;
    splitter->setSizes({0, 700, 200});
    // A drag that shuts the pane hides it as its button would.
    rig.views.handleMainSplitter(0, 1);
    QVERIFY(splitter->widget(0)->isHidden());
    QCOMPARE(rig.ui.leftPanelButton->arrowType(), Qt::RightArrow);
    // Shown again, it is not left at no width.
    rig.views.moveLeftSplitter();
    QVERIFY(!splitter->widget(0)->isHidden());
    QVERIFY(splitter->sizes().value(0) > 0);
}

void TestWindowViewPanes::commandsWithoutAPicture()
{
    PaneRig rig;
    rig.views.zoomIn();
    rig.views.zoom400();
    rig.views.toggleZoom();
    rig.views.doSplitView(1);
    rig.views.setLoupeAt(QPoint(1, 1), true);
    QCOMPARE(rig.views.zoom(), 1.0);
    QCOMPARE(rig.views.zoomText(), QStringLiteral("100%"));
    QCOMPARE(rig.views.viewCount(), 1);
    QVERIFY(!rig.views.canvas(0));
    QVERIFY(!rig.views.getViewImagePtr());
    // Nothing to show: no run is asked for.
    QCOMPARE(rig.host.runs, 0);
}

QTEST_MAIN(TestWindowViewPanes)
#include "tst_window_viewpanes.moc"
