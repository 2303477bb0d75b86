/*
 * Builds tiles, swatch labels and the preview pop-up as stand-alone widgets and checks what they
 * show and which signals they send. Most tests take a PresetItem from preset(), whose colours are
 * converted by the shared m_owner, and give its pointer to a tile; the item is declared before the
 * tile and so outlives it. Input is sent straight to a widget with QTest or sendEvent, and
 * QSignalSpy counts the reports that follow. Settings are wiped before each test and each data
 * row, so a test that needs one writes it before it builds the widget.
 */
#include "PresetFixture.h"

#include "presets/PresetItem.h"
#include "presets/VXClickableLabel.h"
#include "presets/VXPresetItemWidget.h"
#include "presets/VXPresetPreviewWidget.h"

#include <QLabel>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Lets a PresetItem pointer travel in a QVariant, which is how QSignalSpy keeps a signal's
// arguments. Pointers to QObject classes, such as VXClickableLabel, need no such line.
Q_DECLARE_METATYPE(PresetItem *)

// The preset tiles, their colour swatches and the preview pop-up.
class TestPresetTiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void swatchesFollowWeights_data();
    void swatchesFollowWeights();
    void longNamesLoseTheirMiddle_data();
    void longNamesLoseTheirMiddle();
    void namesOfASeriesStayApart_data();
    void namesOfASeriesStayApart();
    void reusedTileShowsNewPreset();
    void clicksSelectOnce_data();
    void clicksSelectOnce();
    void hoverReportsOnce();
    void previewMarkFollowsSetting_data();
    void previewMarkFollowsSetting();
    void labelReportsLeftClicks();
    void popupHidesAfterDelay_data();
    void popupHidesAfterDelay();
    void popupShowsPictureUnscaled();
    void popupHidesOnClick();

private:
    // The caller owns the item and has to keep it alive as long as a tile shows it.
    std::unique_ptr<PresetItem> preset(const QString &palette, const QString &weights);
    // The items hold a plain pointer to this owner, so it belongs to the test object and outlives
    // them all.
    FakeOwner m_owner;
};

namespace {

// setColors takes over a palette of exactly five parts, so this one has five even where fewer
// weights are given.
const QString kFivePalette = QStringLiteral("255,0,0  0,255,0  0,0,255  255,255,0  0,0,0");

// Sends a press without a release, which is enough because tiles, labels and the pop-up react to
// the press itself.
void press(QWidget *widget, Qt::MouseButton button, QPoint at = QPoint(2, 2))
{
    QTest::mousePress(widget, button, Qt::NoModifier, at);
}

// Finds the name by its text, since the other buttons of a tile carry none. Returns null when no
// button has a text, so callers check it first or rely on the preset's name.
QToolButton *nameButton(const VXPresetItemWidget &tile)
{
    for (QToolButton *button : tile.findChildren<QToolButton *>()) {
        if (!button->text().isEmpty())
            return button;
    }
    return nullptr;
}

} // namespace

void TestPresetTiles::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
    // With an application name of its own, the test has its own settings store, and the clear()
    // before each test does not touch the settings of a program with another name.
    QCoreApplication::setApplicationName(QStringLiteral("Orvane Facetra 4 tiles test"));
    // The spies look up argument types by name at run time, so the type must be registered before
    // the first spy is made.
    qRegisterMetaType<PresetItem *>();
}

void TestPresetTiles::init()
{
    QSettings().clear();
}

std::unique_ptr<PresetItem> TestPresetTiles::preset(const QString &palette, const QString &weights)
{
    auto item = std::make_unique<PresetItem>();
    // Must come before setColors, which hands the parsed colours to the owner.
    item->m_mainWindow = &m_owner;
    item->m_name = QStringLiteral("Pencil");
    item->setColors(palette);
    item->m_colorWeights = weights;
    return item;
}

void TestPresetTiles::swatchesFollowWeights_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QString>("weights");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("nameWidth");
    QTest::newRow("no colours") << QString() << QString() << QList<int>{} << 226;
    // A swatch's width is its weight's share of the 250 pixels of the tile: 0.5 gives 125, 0.3
    // gives 75 and 0.2 gives 50. The colour bar leaves the name 190 pixels, 36 fewer than without
    // colours.
    QTest::newRow("heaviest first") << kFivePalette << QStringLiteral("0.2 0.5 0.3") << QList<int>{125, 75, 50}
                                    << 190;
    // The three weights of 0.2 share one key in the weight map, so a single swatch of 0.2 * 250 =
    // 50 stands beside the one of 0.4 * 250 = 100.
    QTest::newRow("equal weights give one swatch")
        << kFivePalette << QStringLiteral("0.4 0.2 0.2 0.2") << QList<int>{100, 50} << 190;
}

void TestPresetTiles::swatchesFollowWeights()
{
    QFETCH(QString, palette);
    QFETCH(QString, weights);
    QFETCH(QList<int>, widths);
    QFETCH(int, nameWidth);
    auto item = preset(palette, weights);
    // The tile is asked for with 200 and comes out 250 wide; the swatch widths are measured
    // against the 250.
    VXPresetItemWidget tile(200, item->m_name, 0, item.get(), nullptr, false);
    QCOMPARE(tile.width(), 250);
    QList<int> shown;
    // findChildren lists siblings in the order they were added, so comparing the lists checks
    // heaviest first as well as the widths.
    for (VXClickableLabel *swatch : tile.findChildren<VXClickableLabel *>())
        shown << swatch->width();
    QCOMPARE(shown, widths);
    QToolButton *name = nullptr;
    for (QToolButton *button : tile.findChildren<QToolButton *>()) {
        if (button->text().contains(QStringLiteral("Pencil")))
            name = button;
    }
    QVERIFY(name);
    QCOMPARE(name->width(), nameWidth);
    QCOMPARE(name->text(), QStringLiteral(" Pencil"));
}

void TestPresetTiles::longNamesLoseTheirMiddle_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cut");
    QTest::newRow("short name") << kFivePalette << QStringLiteral("Pencil") << false;
    QTest::newRow("long name beside a colour bar")
        << kFivePalette << QStringLiteral("Colored Pencil Hard on Black, Smudged and Washed Out") << true;
    // Without a colour bar the name has 226 pixels instead of 190, so it takes a longer name to
    // force a cut.
    QTest::newRow("long name, no colour bar")
        << QString() << QStringLiteral("Colored Pencil Hard on Black, Smudged, Washed Out and Framed") << true;
}

void TestPresetTiles::longNamesLoseTheirMiddle()
{
    QFETCH(QString, palette);
    QFETCH(QString, name);
    QFETCH(bool, cut);
    auto item = preset(palette, QStringLiteral("0.5 0.5"));
    VXPresetItemWidget tile(200, name, 0, item.get(), nullptr, false);
    tile.show();
    QToolButton *button = nameButton(tile);
    QVERIFY(button);
    // 0x2026 is the ellipsis, one character and not three dots.
    QCOMPARE(button->text().contains(QChar(0x2026)), cut);
    QVERIFY(button->text().endsWith(name.right(4)));
    // The tool tip is there just when the text was cut, as the full name can otherwise be read on
    // the button.
    QCOMPARE(button->toolTip(), cut ? name : QString());
    // The text stays inside the button: its outer columns look as they do
    // around a short name.
    VXPresetItemWidget reference(200, QStringLiteral("Pencil"), 0, item.get(), nullptr, false);
    reference.show();
    const QImage shown = button->grab().toImage();
    const QImage around = nameButton(reference)->grab().toImage();
    // Both pictures are read at the same coordinates below, so their sizes must agree first.
    QCOMPARE(shown.size(), around.size());
    for (int y = 0; y < shown.height(); ++y) {
        // Four columns at each side are compared. Text running over the edge would colour a pixel
        // there that stays plain around the short name.
        for (int x : {0, 1, 2, 3, shown.width() - 4, shown.width() - 3, shown.width() - 2, shown.width() - 1})
            QCOMPARE(shown.pixel(x, y), around.pixel(x, y));
    }
}

void TestPresetTiles::namesOfASeriesStayApart_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::newRow("split toned") << QStringList{QStringLiteral("Mirthel Split Toned I"),
                                                QStringLiteral("Mirthel Split Toned II"),
                                                QStringLiteral("Mirthel Split Toned III")};
    QTest::newRow("oil painting toned")
        << QStringList{QStringLiteral("Oil Painting Toned I"), QStringLiteral("Oil Painting Toned II"),
                       QStringLiteral("Oil Painting Toned III"), QStringLiteral("Oil Painting Toned IV")};
}

void TestPresetTiles::namesOfASeriesStayApart()
{
    QFETCH(QStringList, names);
    // Small tiles in a large font: the names of the series are all cut.
    const QFont before = QApplication::font();
    // A failing QVERIFY returns from the function at once. The guard puts the font back on that
    // way out too, so later tests do not measure with the large one.
    const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
    QFont large = before;
    large.setPixelSize(20);
    QApplication::setFont(large);
    auto item = preset(kFivePalette, QStringLiteral("0.5 0.5"));
    QStringList shown;
    for (const QString &name : qAsConst(names)) {
        VXPresetItemWidget tile(150, name, 0, item.get(), nullptr, false);
        tile.show();
        const QString text = nameButton(tile)->text();
        QVERIFY2(text.contains(QChar(0x2026)), qPrintable(text));
        // What tells the name from its siblings is its end.
        QVERIFY2(text.endsWith(name.section(QLatin1Char(' '), -1)), qPrintable(text));
        shown << text;
    }
    // Two names cut to the same text would collapse into one entry here and make the count fall
    // short.
    shown.removeDuplicates();
    QCOMPARE(shown.size(), names.size());
}

void TestPresetTiles::reusedTileShowsNewPreset()
{
    auto first = preset(kFivePalette, QStringLiteral("0.2 0.5 0.3"));
    auto second = preset(QString(), QString());
    second->m_name = QStringLiteral("Charcoal");
    VXPresetItemWidget tile(200, first->m_name, 0, first.get(), nullptr, false);
    // A widget counts as visible just when its parents are shown, and the swatch checks below
    // depend on that.
    tile.show();
    tile.setSelected();
    // The tile is left selected and hovered on purpose, so reuse() has both states to clear.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&tile, &enter);
    tile.reuse(second->m_name, 7, second.get(), true);
    QCOMPARE(tile.presetItem(), second.get());
    QCOMPARE(tile.tileIndex(), 7);
    QVERIFY(!tile.isSelected());
    QToolButton *button = nameButton(tile);
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral(" Charcoal"));
    QCOMPARE(button->width(), 226);
    // No swatch of the preset before stays on show.
    for (VXClickableLabel *swatch : tile.findChildren<VXClickableLabel *>())
        QVERIFY(!swatch->isVisible());
    // It reports its new preset, and a hover again.
    QSignalSpy clicked(&tile, &VXPresetItemWidget::presetClicked);
    QSignalSpy entered(&tile, &VXPresetItemWidget::presetHoverEntered);
    tile.setSelected();
    // Without a Leave in between, this Enter is reported just because reuse() has forgotten the
    // earlier hover.
    QApplication::sendEvent(&tile, &enter);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().value<PresetItem *>(), second.get());
    QCOMPARE(entered.count(), 1);
    // And back to a preset with colours: its swatches show again.
    tile.reuse(first->m_name, 0, first.get(), true);
    QList<int> widths;
    // Swatches of an earlier preset may remain as hidden children, so the visible ones alone are
    // measured.
    for (VXClickableLabel *swatch : tile.findChildren<VXClickableLabel *>()) {
        if (swatch->isVisible())
            widths << swatch->width();
    }
    // The outer brackets keep the commas of the list from being read as further arguments of the
    // macro.
    QCOMPARE(widths, (QList<int>{125, 75, 50}));
    QCOMPARE(button->width(), 190);
}

void TestPresetTiles::clicksSelectOnce_data()
{
    QTest::addColumn<bool>("viaKeys");
    QTest::addColumn<int>("reports");
    // A further mouse selection of a selected tile is silent, while the keyboard path reports each
    // time, so the first click plus one key makes two.
    QTest::newRow("second click on a selected tile") << false << 1;
    QTest::newRow("keyboard selects again") << true << 2;
}

void TestPresetTiles::clicksSelectOnce()
{
    QFETCH(bool, viaKeys);
    QFETCH(int, reports);
    auto item = preset(kFivePalette, QStringLiteral("0.5 0.5"));
    VXPresetItemWidget tile(200, item->m_name, 0, item.get(), nullptr, false);
    QSignalSpy clicked(&tile, &VXPresetItemWidget::presetClicked);
    // The right button neither selects nor reports, so the left press after it starts from a free
    // tile.
    press(&tile, Qt::RightButton);
    QCOMPARE(clicked.count(), 0);
    press(&tile, Qt::LeftButton, QPoint(tile.width() - 2, tile.height() - 2));
    QVERIFY(tile.isSelected());
    QCOMPARE(tile.styleSheet(), VXPresetItemWidget::selectedLook());
    if (viaKeys)
        tile.setSelectedViaKeyPress();
    else
        tile.setSelected();
    QCOMPARE(clicked.count(), reports);
    QCOMPARE(clicked.first().first().value<PresetItem *>(), item.get());
    // A swatch click selects as well, once the tile is free again.
    tile.setUnSelected();
    // Equal weights still leave one swatch, so first() has something to return. The press goes to
    // the label, and the tile must turn it into its own report.
    press(tile.findChildren<VXClickableLabel *>().first(), Qt::LeftButton);
    QCOMPARE(clicked.count(), reports + 1);
}

void TestPresetTiles::hoverReportsOnce()
{
    auto item = preset(QString(), QString());
    VXPresetItemWidget tile(200, item->m_name, 0, item.get(), nullptr, false);
    QSignalSpy entered(&tile, &VXPresetItemWidget::presetHoverEntered);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&tile, &enter);
    // A second Enter without a Leave is still the same hover and must not be reported again.
    QApplication::sendEvent(&tile, &enter);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(tile.styleSheet(), VXPresetItemWidget::hoveredLook());
    QApplication::sendEvent(&tile, &leave);
    QCOMPARE(tile.styleSheet(), VXPresetItemWidget::normalLook());
    // A selected tile reports its hover and keeps its look.
    tile.markSelected();
    QApplication::sendEvent(&tile, &enter);
    QCOMPARE(entered.count(), 2);
    QCOMPARE(tile.styleSheet(), VXPresetItemWidget::selectedLook());
}

void TestPresetTiles::previewMarkFollowsSetting_data()
{
    QTest::addColumn<bool>("showMarks");
    QTest::newRow("marks shown") << true;
    QTest::newRow("marks off") << false;
}

void TestPresetTiles::previewMarkFollowsSetting()
{
    QFETCH(bool, showMarks);
    // Written before the tile is built, because the mark is checked right after construction.
    QSettings().setValue(QStringLiteral("SHOW_PRESET_PREVIEWS"), showMarks);
    auto item = preset(QString(), QString());
    VXPresetItemWidget tile(200, item->m_name, 0, item.get(), nullptr, false);
    QLabel *mark = nullptr;
    for (QLabel *label : tile.findChildren<QLabel *>()) {
        // The mark has no accessor, so it is recognised by its size of 6 x 6.
        if (label->size() == QSize(6, 6))
            mark = label;
    }
    QVERIFY(mark);
    QCOMPARE(!mark->pixmap(Qt::ReturnByValue).isNull(), showMarks);
    // Taken from the middle of the mark before showPreviewAvailable puts another picture in its
    // place.
    const QColor before = showMarks ? mark->pixmap(Qt::ReturnByValue).toImage().pixelColor(3, 3) : QColor();
    tile.showPreviewAvailable();
    // With marks off, a preview becoming available must not bring one up.
    QCOMPARE(!mark->pixmap(Qt::ReturnByValue).isNull(), showMarks);
    if (showMarks) {
        // Red before, green once a preview is cached.
        const QColor after = mark->pixmap(Qt::ReturnByValue).toImage().pixelColor(3, 3);
        // Comparing red with green instead of exact values leaves the shades free to change.
        QVERIFY(before.red() > before.green());
        QVERIFY(after.green() > after.red());
    }
}

void TestPresetTiles::labelReportsLeftClicks()
{
    VXClickableLabel label;
    // -1 stands for a label that was given no id.
    QCOMPARE(label.id(), -1);
    QSignalSpy clicked(&label, &VXClickableLabel::labelClicked);
    press(&label, Qt::RightButton);
    press(&label, Qt::MiddleButton);
    QCOMPARE(clicked.count(), 0);
    press(&label, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().value<VXClickableLabel *>(), &label);
}

void TestPresetTiles::popupHidesAfterDelay_data()
{
    QTest::addColumn<bool>("autoHide");
    QTest::newRow("auto hide") << true;
    QTest::newRow("stays") << false;
}

void TestPresetTiles::popupHidesAfterDelay()
{
    QFETCH(bool, autoHide);
    // Has to be written before the pop-up exists, so that it applies from the first show.
    QSettings().setValue(QStringLiteral("AUTO_HIDE_PREVIEW"), autoHide);
    VXPresetPreviewWidget popup(500, nullptr, true, false);
    popup.setInfo(QStringLiteral("Pencil"));
    popup.show();
    QCOMPARE(popup.infoLabel()->text(), QStringLiteral("Pencil"));
    // The wait must stay longer than the pop-up's hide delay, or the auto-hide row would still
    // find it visible.
    QTest::qWait(3600);
    QCOMPARE(popup.isVisible(), !autoHide);
}

void TestPresetTiles::popupShowsPictureUnscaled()
{
    VXPresetPreviewWidget popup(500, nullptr, true, true);
    QCOMPARE(popup.size(), QSize(500, 500));
    // The picture area is 50 pixels smaller each way than the pop-up. A picture of 500 x 500 keeps
    // its size in it and is not shrunk to 450.
    QCOMPARE(popup.pictureLabel()->size(), QSize(450, 450));
    QImage big(500, 500, QImage::Format_RGB32);
    big.fill(Qt::blue);
    popup.setPixmap(QPixmap::fromImage(big));
    QCOMPARE(popup.pictureLabel()->pixmap(Qt::ReturnByValue).size(), QSize(500, 500));
    popup.setInfo(QString());
    QCOMPARE(popup.infoLabel()->text(), QString());
}

void TestPresetTiles::popupHidesOnClick()
{
    VXPresetPreviewWidget popup(200, nullptr, false, false);
    popup.show();
    QEvent enter(QEvent::Enter);
    // The pointer coming in must not close the pop-up; the press that follows does, and the right
    // button is enough.
    QApplication::sendEvent(&popup, &enter);
    QVERIFY(popup.isVisible());
    QTest::mousePress(&popup, Qt::RightButton);
    QVERIFY(!popup.isVisible());
}

QTEST_MAIN(TestPresetTiles)
#include "tst_preset_tiles.moc"
