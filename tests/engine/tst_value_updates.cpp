/*
 * Drives a module through its update calls and checks where each value ends up: in the parameter's
 * record, in the effect, in a registered panel widget and in the changed flag of the input image.
 * Text updates are sorted by their marker first, so a text can reach the curve, the centre or the
 * focal plane whatever parameter was named. Restoring a group map sends its values down the same
 * routes. The fixture runs the script and attaches an image before each test, because updates need
 * declared parameters and centre positions need an image size.
 */
#include "ModuleFixture.h"

#include "plugin/interface/VXFilterStatus.h"
#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterColorPicker.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VXFilterUI.h"
#include "panel/VxFilterGroupCombo.h"
#include "panel/VxSlider.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

namespace {
// The expected keys below follow from the order of these calls. Groups become '1Base' and '2Tone';
// parameter numbers run from 0 in Base and from 10 in Tone, so 'flag' is '12flag'. Inserting a
// parameter shifts the keys after it in the same group. 'dup' appears in both groups, and 'odd'
// has its kind in capitalised form.
const char *const kScript = R"(
function setupFilter() {
    VX.addUIGroup('Base', '');
    VX.addUIGroup('Tone', '');
    VX.addParameter('Base', 'size', 'slider', '');
    VX.setParameter('Base', 'size', 0, 100, 10, '');
    VX.addParameter('Base', 'mode', 'list', '');
    VX.setParameter('Base', 'mode', ['Soft', 'Hard', 'Combined'], 'Soft', 'combobox');
    VX.addParameter('Base', 'swatch', 'colorbtn', '');
    VX.setParameter('Base', 'swatch', 1, 2, 3, '');
    VX.addParameter('Base', 'picker', 'colorpicker', '');
    VX.addParameter('Base', 'center', 'centerselect', '');
    VX.addParameter('Base', 'Focal Plane Position', 'slider', '');
    VX.addParameter('Base', 'curve', 'curvetool', '');
    VX.addParameter('Base', 'dup', 'slider', '');
    VX.addParameter('Tone', 'amount', 'slider', '');
    VX.addParameter('Tone', 'Dodge', 'special', '');
    VX.addParameter('Tone', 'flag', 'checkbox', '');
    VX.addParameter('Tone', 'dup', 'slider', '');
    VX.addParameter('Tone', 'file', 'fileselect', '');
    VX.addParameter('Tone', 'odd', 'Slider', '');
    VX.addParameter('Tone', 'look', 'list', '');
    VX.setParameter('Tone', 'look', ['One', 'Two'], 'One', 'radio button');
}
function doFilter() {}
)";

// The module receives the address of image and later sets flags in it, so a fixture must not be
// copied or moved. The size of 400 x 300 is behind the pixel numbers expected below.
struct UpdateFixture : ModuleFixture {
    UpdateFixture()
    {
        setup(QString::fromLatin1(kScript));
        image.fullWidth = 400;
        image.fullHeight = 300;
        module().setupImageIO({&image}, {}, {});
    }
    VXFilterParamDetails param(const QString &group, const QString &key)
    {
        // This returns a copy taken at the time of the call, so a test has to ask again after an
        // update. A missing parameter gives a default record, but the group key must exist, since
        // its pointer is followed unchecked.
        return module().uiGroups().value(group)->params.value(key);
    }
    // The module reports that a new run is needed by setting this flag on the input image. Tests
    // that look for a second change have to clear it themselves.
    bool marked() const { return image.flags & VXP_FLAG_CHANGED; }
    VXPImage image{};
};
} // namespace

// The module's number and text updates of declared parameters, restoring a
// group map and asking a parameter's kind.
class TestValueUpdates : public QObject {
    Q_OBJECT
private slots:
    void textUpdates_data();
    void textUpdates();
    void centrePlacesThePoint_data();
    void centrePlacesThePoint();
    void centreWithoutImage();
    void focalPlane();
    void curveReachesThePanel_data();
    void curveReachesThePanel();
    void numberUpdateFindsTheLastDeclaration();
    void invalidation();
    void thumbnailModeLeavesWidgets();
    void widgetsFollowUpdates();
    void specialValuesThroughThePanel();
    void restoringASnapshot();
    void restoringPushesEveryKind();
    void restoringFollowsKeyOrder();
    void restoringAForeignMap();
    void malformedTextsNeverFail_data();
    void malformedTextsNeverFail();
    void paramType_data();
    void paramType();
};

// A colour has no fields of its own: red, green and blue are held in min, max and value. Rows
// where nothing may be stored therefore expect what the script set, 1, 2, 3 for the swatch and
// 'Soft' for the mode.
void TestValueUpdates::textUpdates_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("choice");
    QTest::newRow("colour") << "1Base" << "swatch" << "RGB(12, 200, 7)" << "2swatch" << 12.f << 200.f << 7.f << "";
    // A parameter may be named by its bare name or by its numbered key.
    QTest::newRow("colour by key") << "1Base" << "2swatch" << "RGB(12,200,7)" << "2swatch" << 12.f << 200.f << 7.f
                                   << "";
    QTest::newRow("colour doubled parenthesis")
        << "1Base" << "swatch" << "RGB((12, 200, 7))" << "2swatch" << 12.f << 200.f << 0.f << "";
    QTest::newRow("colour two parts") << "1Base" << "swatch" << "RGB(10, 20)" << "2swatch" << 10.f << 20.f << 20.f
                                      << "";
    QTest::newRow("colour without commas") << "1Base" << "swatch" << "RGB(10 20 30)" << "2swatch" << 1.f << 2.f
                                           << 3.f << "";
    QTest::newRow("colour into a picker") << "1Base" << "picker" << "RGB(54, 27, 9)" << "3picker" << 54.f << 27.f
                                          << 9.f << "";
    // HSV parts are divided by 1000 and go into the same three fields as a colour: 500 becomes
    // 0.5.
    QTest::newRow("hsv") << "1Base" << "swatch" << "HSV(500, 250, 1000)" << "2swatch" << 0.5f << 0.25f << 1.f << "";
    // Groups have no such second form: 'Base' instead of '1Base' finds nothing and the colour
    // stays.
    QTest::newRow("group name is no key") << "Base" << "swatch" << "RGB(9, 9, 9)" << "2swatch" << 1.f << 2.f << 3.f
                                          << "";
    QTest::newRow("choice") << "1Base" << "mode" << "Combined" << "1mode" << 0.f << 0.f << 0.f << "Combined";
    QTest::newRow("choice need not be listed") << "1Base" << "mode" << "Other" << "1mode" << 0.f << 0.f << 0.f
                                               << "Other";
    // The marker decides before the parameter's kind does. 'CURVE A' is taken as a curve and
    // 'POSTER' as a centre, so neither reaches the list, and its choice remains 'Soft'.
    QTest::newRow("choice with a curve marker") << "1Base" << "mode" << "CURVE A" << "1mode" << 0.f << 0.f << 0.f
                                                << "Soft";
    QTest::newRow("choice with a centre marker") << "1Base" << "mode" << "POSTER" << "1mode" << 0.f << 0.f << 0.f
                                                 << "Soft";
    // An empty text has no marker, so it is a valid choice and replaces 'Soft'.
    QTest::newRow("empty choice") << "1Base" << "mode" << "" << "1mode" << 0.f << 0.f << 0.f << "";
}

void TestValueUpdates::textUpdates()
{
    QFETCH(QString, group);
    QFETCH(QString, param);
    QFETCH(QString, text);
    QFETCH(QString, key);
    UpdateFixture f;
    const int before = f.module().uiGroups().value("1Base")->params.size();
    f.module().updateParamValue(group, param, text);
    const VXFilterParamDetails details = f.param(QStringLiteral("1Base"), key);
    QTEST(details.min, "min");
    QTEST(details.max, "max");
    QTEST(details.value, "value");
    QTEST(details.choice, "choice");
    // An update must not declare anything, and the image is marked even in the rows that store
    // nothing.
    QCOMPARE(f.module().uiGroups().value("1Base")->params.size(), before);
    QVERIFY(f.marked());
}

// The fractions are multiplied by the image size and cut to whole pixels: 0.25 * 400 = 100, 0.75 *
// 300 = 225, and 0.333333 * 400 = 133.3 gives 133. Unusable positions become the middle, (200,
// 150).
void TestValueUpdates::centrePlacesThePoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QPoint>("pixels");
    QTest::newRow("inside") << "POS(0.25, 0.75)" << 0.25f << 0.75f << QPoint(100, 225);
    QTest::newRow("zero") << "POS(0, 0.5)" << 0.5f << 0.5f << QPoint(200, 150);
    QTest::newRow("above one") << "POS(1.2, 0.5)" << 0.5f << 0.5f << QPoint(200, 150);
    QTest::newRow("third") << "POS(0.333333, 0.5)" << 0.333333f << 0.5f << QPoint(133, 150);
    QTest::newRow("garbage") << "POS(x, y)" << 0.5f << 0.5f << QPoint(200, 150);
}

void TestValueUpdates::centrePlacesThePoint()
{
    QFETCH(QString, text);
    QFETCH(QPoint, pixels);
    UpdateFixture f;
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("center"), text);
    const VXFilterParamDetails details = f.param(QStringLiteral("1Base"), QStringLiteral("4center"));
    // A centre keeps x in min and y in max; value is not used and stays 0.
    QTEST(details.min, "x");
    QTEST(details.max, "y");
    QCOMPARE(details.value, 0.0f);
    QCOMPARE(QPoint(f.module().centerX(), f.module().centerY()), pixels);
    // The point went to the front of the centre history, in percent.
    QCOMPARE(f.effect().previousCenterPtX(0), pixels.x() * 100 / 400);
    // Integer division cuts the percentages: 225 * 100 / 300 is 75, and for x, 133 * 100 / 400 is
    // 33.
    QCOMPARE(f.effect().previousCenterPtY(0), pixels.y() * 100 / 300);
    // The entry that was in front before has moved back one place; 33 is what the history starts
    // with.
    QCOMPARE(f.effect().previousCenterPtX(1), 33);
}

void TestValueUpdates::centreWithoutImage()
{
    UpdateFixture f;
    // Without an input image there is no size to multiply by. The fractions are still stored in
    // the parameter, but the pixel position stays (0, 0) and the history gets no entry.
    f.module().setupImageIO({}, {}, {});
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("center"), QStringLiteral("POS(0.25, 0.75)"));
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("4center")).min, 0.25f);
    QCOMPARE(QPoint(f.module().centerX(), f.module().centerY()), QPoint(0, 0));
    QCOMPARE(f.effect().previousCenterPtX(0), 33);

    // Without a comma the update stores nothing.
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("center"), QStringLiteral("POS(0.5)"));
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("4center")).min, 0.25f);
}

void TestValueUpdates::focalPlane()
{
    UpdateFixture f;
    // The text names 'curve', yet it goes to the focal plane and to the 'Focal Plane Position'
    // parameter of the same group. The curve itself is left alone.
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("curve"), QStringLiteral("FOCUS(127.6)"));
    QCOMPARE(f.module().focalPlaneValue(), 127);
    QCOMPARE(f.effect().focalPlane(), 127);
    // The parameter keeps the fraction that the whole-number focal plane loses.
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("5Focal Plane Position")).value, 127.6f);
    QVERIFY(f.param(QStringLiteral("1Base"), QStringLiteral("6curve")).choice.isEmpty());

    // A group without the position parameter still takes the focal plane.
    f.module().updateParamValue(QStringLiteral("2Tone"), QStringLiteral("amount"), QStringLiteral("FOCUS(40)"));
    QCOMPARE(f.module().focalPlaneValue(), 40);
    QCOMPARE(f.param(QStringLiteral("2Tone"), QStringLiteral("10amount")).value, 0.0f);

    // The named parameter has to exist; a huge number saturates instead of overflowing.
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("ghost"), QStringLiteral("FOCUS(12)"));
    QCOMPARE(f.module().focalPlaneValue(), 40);
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("curve"), QStringLiteral("FOCUS(1e30)"));
    QCOMPARE(f.module().focalPlaneValue(), std::numeric_limits<int>::max());
}

void TestValueUpdates::curveReachesThePanel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("thumbnail");
    QTest::addColumn<QPolygon>("points");
    // This straight line is what getControlPoints() gives when the text holds no points, so the
    // result is not empty even though the reader's polygon is.
    const QPolygon identity(QVector<QPoint>{QPoint(0, 0), QPoint(255, 255)});
    const QPolygon three(QVector<QPoint>{QPoint(0, 0), QPoint(128, 140), QPoint(255, 255)});
    QTest::newRow("written form") << "CURVE((0,0),(128,140),(255,255))" << false << three;
    QTest::newRow("extra parenthesis") << "CURVE(((0,0),(128,140),(255,255)))" << false << three;
    // Thumbnail mode holds back a checkbox, as tested below, but not the curve widget.
    QTest::newRow("thumbnail mode too") << "CURVE((0,0),(128,140),(255,255))" << true << three;
    QTest::newRow("no points") << "CURVE()" << false << identity;
}

void TestValueUpdates::curveReachesThePanel()
{
    QFETCH(QString, text);
    QFETCH(bool, thumbnail);
    UpdateFixture f;
    VXFilterCurveWidget curve;
    // A widget is registered under the group key followed directly by the parameter key: '1Base'
    // plus '6curve'.
    f.panel().registerWidget(QStringLiteral("1Base6curve"), &curve);
    f.module().setThumbnailMode(thumbnail);
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("curve"), text);
    QFETCH(QPolygon, points);
    QCOMPARE(f.module().getControlPoints(), points);
    // A text without points stores no choice, so the parameter stays empty instead of holding
    // 'CURVE()'.
    const bool read = text != QLatin1String("CURVE()");
    if (read)
        QCOMPARE(curve.controlPoints(), points);
    // The curve parameter keeps the text it shows, so snapshots and the record carry it.
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("6curve")).choice, read ? text : QString());
}

void TestValueUpdates::numberUpdateFindsTheLastDeclaration()
{
    UpdateFixture f;
    // By name, 'dup' means the later declaration in Tone. Addressing it through Base changes
    // neither, and Base's own 'dup' can be reached by its key '7dup' alone.
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("dup"), 5.0);
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("7dup")).value, 0.0f);
    f.module().updateParamValue(QStringLiteral("2Tone"), QStringLiteral("dup"), 6.0);
    QCOMPARE(f.param(QStringLiteral("2Tone"), QStringLiteral("13dup")).value, 6.0f);
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("7dup"), 7.0);
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("7dup")).value, 7.0f);
    // In the overload with an extra integer, the last argument is the one that is stored.
    f.module().updateParamValue(QStringLiteral("2Tone"), QStringLiteral("amount"), 3, 0.25);
    QCOMPARE(f.param(QStringLiteral("2Tone"), QStringLiteral("10amount")).value, 0.25f);
}

void TestValueUpdates::invalidation()
{
    UpdateFixture f;
    // The group is named without its number, so size keeps its 10, but the image is marked all the
    // same.
    f.module().updateParamValue(QStringLiteral("Base"), QStringLiteral("size"), 4.0);
    QVERIFY(f.marked());
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("0size")).value, 10.0f);

    // The flag is still set from the update above and has to be cleared before the next check
    // means anything.
    f.image.flags = 0;
    // Switching the filter off holds back the mark from updates and from clearCache() alike. The
    // new value is stored nevertheless.
    f.module().setEnableDoFilter(false);
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("size"), 4.0);
    f.module().clearCache();
    QVERIFY(!f.marked());
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("0size")).value, 4.0f);

    f.module().setEnableDoFilter(true);
    f.module().clearCache();
    QVERIFY(f.marked());
}

void TestValueUpdates::thumbnailModeLeavesWidgets()
{
    UpdateFixture f;
    VXFilterCheckbox box;
    f.panel().registerWidget(QStringLiteral("2Tone12flag"), &box);
    // In thumbnail mode the number reaches the parameter while the visible checkbox keeps its
    // state.
    f.module().setThumbnailMode(true);
    f.module().updateParamValue(QStringLiteral("2Tone"), QStringLiteral("flag"), 1.0);
    QCOMPARE(f.param(QStringLiteral("2Tone"), QStringLiteral("12flag")).value, 1.0f);
    QCOMPARE(box.checkState(), Qt::Unchecked);
    f.module().setThumbnailMode(false);
    // The parameter already holds 1, so this also shows that an equal value is passed on to the
    // widget and not skipped.
    f.module().updateParamValue(QStringLiteral("2Tone"), QStringLiteral("flag"), 1.0);
    QCOMPARE(box.checkState(), Qt::Checked);
}

void TestValueUpdates::widgetsFollowUpdates()
{
    UpdateFixture f;
    VXFilterUI *ui = &f.panel();
    VXFilterCheckbox box;
    VxSlider slider(nullptr, QStringLiteral("size"), QString(), 0, 100, 10, QStringLiteral("%3.0f"), true);
    VxFilterGroupCombo combo(QStringLiteral("mode"));
    combo.getQComboBox()->addItems({"Soft", "Hard", "Combined"});
    VXFilterColorPicker swatch;
    QPushButton centre;
    VXFilterPushButton two;
    // A Qt button ignores setChecked() unless it is checkable.
    two.setCheckable(true);
    ui->registerWidget(QStringLiteral("2Tone12flag"), &box);
    ui->registerWidget(QStringLiteral("1Base0size"), &slider);
    ui->registerWidget(QStringLiteral("1Base1mode"), &combo);
    ui->registerWidget(QStringLiteral("1Base2swatch"), &swatch);
    ui->registerWidget(QStringLiteral("1Base4center"), &centre);
    // A radio button belongs to a single choice, so its key is the group key plus the choice text,
    // '2Tone' plus 'Two', without a parameter key.
    ui->registerWidget(QStringLiteral("2ToneTwo"), &two);

    const struct {
        double value;
        bool checked;
    } checks[] = {{0.0, false}, {0.5, true}, {-1.0, true}, {0.0, false}};
    for (const auto &check : checks) {
        f.module().updateParamValue(QStringLiteral("2Tone"), QStringLiteral("flag"), check.value);
        QCOMPARE(box.checkState() == Qt::Checked, check.checked);
    }

    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("size"), 42.0);
    QCOMPARE(slider.value(), 42.0);
    // The slider stops at its own maximum of 100.
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("size"), 420.0);
    QCOMPARE(slider.value(), 100.0);

    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("mode"), QStringLiteral("Hard"));
    QCOMPARE(combo.getQComboBox()->currentIndex(), 1);
    // Choices are matched with exact case. A text that matches no entry clears the selection,
    // which Qt reports as index -1, instead of leaving 'Hard' selected.
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("mode"), QStringLiteral("hard"));
    QCOMPARE(combo.getQComboBox()->currentIndex(), -1);

    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("swatch"), QStringLiteral("RGB(12, 200, 7)"));
    QCOMPARE(swatch.color(), QColor(12, 200, 7));

    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("center"), QStringLiteral("POS(0.25, 0.75)"));
    // The button shows pixels, not fractions: 0.25 * 400 and 0.75 * 300.
    QCOMPARE(centre.text(), QStringLiteral(" : (100,225)"));

    f.module().updateParamValue(QStringLiteral("2Tone"), QStringLiteral("look"), QStringLiteral("Two"));
    QVERIFY(two.isChecked());
}

void TestValueUpdates::specialValuesThroughThePanel()
{
    UpdateFixture f;
    // A number update of a special parameter is written twice, to the parameter and to the
    // effect's store of special values.
    f.module().updateParamValue(QStringLiteral("2Tone"), QStringLiteral("Dodge"), 0.4);
    QCOMPARE(f.effect().specialValue(QStringLiteral("Dodge")), 0.4f);
    QCOMPARE(f.param(QStringLiteral("2Tone"), QStringLiteral("11Dodge")).value, 0.4f);
    // -2000000 is the lowest number the store accepts. One below it is dropped and the 0.4 from
    // before remains; the limit itself is stored.
    f.module().updateParamValue(QStringLiteral("2Tone"), QStringLiteral("Dodge"), -2000001.0);
    QCOMPARE(f.effect().specialValue(QStringLiteral("Dodge")), 0.4f);
    f.module().updateParamValue(QStringLiteral("2Tone"), QStringLiteral("Dodge"), -2000000.0);
    QCOMPARE(f.effect().specialValue(QStringLiteral("Dodge")), -2000000.0f);

    // Stored values outlive the script.
    QCOMPARE(f.setup(QStringLiteral("function setupFilter() {}")), int(VXStatusSuccess));
    QCOMPARE(f.effect().specialValue(QStringLiteral("Dodge")), -2000000.0f);
    QCOMPARE(f.effect().specialValue(QStringLiteral("Never")), 0.0f);
}

void TestValueUpdates::restoringASnapshot()
{
    UpdateFixture f;
    VxFilterGroupCombo combo(QStringLiteral("mode"));
    combo.getQComboBox()->addItems({"Soft", "Hard", "Combined"});
    f.panel().registerWidget(QStringLiteral("1Base1mode"), &combo);
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("size"), 25.0);
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("mode"), QStringLiteral("Hard"));
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("swatch"), QStringLiteral("RGB(10, 20, 30)"));
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("center"), QStringLiteral("POS(0.25, 0.5)"));
    // The snapshot holds groups of its own, so the updates that follow do not change it. The
    // caller owns them and has to delete them.
    const auto snapshot = f.module().uiGroupsSnapshot();

    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("size"), 90.0);
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("mode"), QStringLiteral("Soft"));
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("swatch"), QStringLiteral("RGB(1, 1, 1)"));
    f.module().updateParamValue(QStringLiteral("1Base"), QStringLiteral("center"), QStringLiteral("POS(0.9, 0.9)"));

    f.module().updateUIGroups(snapshot);
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("0size")).value, 25.0f);
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("1mode")).choice, QStringLiteral("Hard"));
    // Restoring reaches the widget as well as the parameter, just as a single update does.
    QCOMPARE(combo.getQComboBox()->currentText(), QStringLiteral("Hard"));
    const VXFilterParamDetails swatch = f.param(QStringLiteral("1Base"), QStringLiteral("2swatch"));
    QCOMPARE(QVector<float>({swatch.min, swatch.max, swatch.value}), QVector<float>({10, 20, 30}));
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("4center")).min, 0.25f);
    QCOMPARE(QPoint(f.module().centerX(), f.module().centerY()), QPoint(100, 150));
    // The given map is left as it was.
    QCOMPARE(snapshot.value("1Base")->params.value("0size").value, 25.0f);
    qDeleteAll(snapshot);
}

void TestValueUpdates::restoringPushesEveryKind()
{
    // A map built by hand can hold records that a snapshot would not: fractions in a colour, a
    // kind other than the declared one, a parameter that does not exist.
    UpdateFixture f;
    auto *group = new VXFilterParamGroup;
    auto put = [group](const QString &key, const QString &kind, float min, float max, float value,
                       const QString &choice = QString()) {
        VXFilterParamDetails details;
        details.kind = kind;
        details.min = min;
        details.max = max;
        details.value = value;
        details.choice = choice;
        group->params.insert(key, details);
    };
    put(QStringLiteral("2swatch"), QStringLiteral("colorbtn"), 12.9f, 200.2f, 0.7f);
    put(QStringLiteral("4center"), QStringLiteral("centerselect"), 1.0f / 3.0f, 0.5f, 0.0f);
    put(QStringLiteral("5Focal Plane Position"), QStringLiteral("Slider"), 0, 0, 8.5f);
    put(QStringLiteral("6curve"), QStringLiteral("curvetool"), 0, 0, 0, QStringLiteral("CURVE((0,0),(9,9))"));
    put(QStringLiteral("ghost"), QStringLiteral("slider"), 0, 0, 3);
    put(QStringLiteral("0size"), QStringLiteral("fileselect"), 0, 0, 77);
    VXFilterCurveWidget curve;
    f.panel().registerWidget(QStringLiteral("1Base6curve"), &curve);

    f.module().updateUIGroups({{QStringLiteral("1Base"), group}});
    const VXFilterParamDetails swatch = f.param(QStringLiteral("1Base"), QStringLiteral("2swatch"));
    // Restored colours lose their fractions: 12.9, 200.2 and 0.7 arrive as 12, 200 and 0. The
    // centre comes back with six digits, 0.333333 instead of a full third.
    QCOMPARE(QVector<float>({swatch.min, swatch.max, swatch.value}), QVector<float>({12, 200, 0}));
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("4center")).min, 0.333333f);
    QCOMPARE(f.module().centerX(), 133);
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("5Focal Plane Position")).value, 8.5f);
    QCOMPARE(f.module().getControlPoints(), QPolygon(QVector<QPoint>{QPoint(0, 0), QPoint(9, 9)}));
    // The record says 'fileselect' where the script declared a slider, and its number is taken all
    // the same.
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("0size")).value, 77.0f);
    QVERIFY(!f.module().uiGroups().value("1Base")->params.contains("ghost"));
    // updateUIGroups() does not take the group over, so it is deleted here.
    delete group;
}

void TestValueUpdates::restoringFollowsKeyOrder()
{
    ModuleFixture f;
    QString script = QStringLiteral("function setupFilter() {\n");
    // Eleven groups are needed to make the key order differ from the order of declaration. Keys
    // sort as text: '10J' and '11K' come before '1A', and '9I' comes last. All groups share one
    // special value, since it is stored by name.
    for (char name = 'A'; name <= 'K'; ++name)
        script += QStringLiteral("VX.addUIGroup('%1', ''); VX.addParameter('%1', 'S', 'special', '');\n").arg(name);
    f.setup(script + QLatin1String("}\n"));
    const auto snapshot = f.module().uiGroupsSnapshot();
    int index = 0;
    // The numbers follow the map's order, so '9I' gets 11, the size of the map. Had the groups
    // been pushed as declared, K would be last and leave its 2.
    for (VXFilterParamGroup *group : snapshot)
        group->params.first().value = static_cast<float>(++index);
    // The special value keeps whatever was pushed last: the last group in key order, 9I.
    f.module().updateUIGroups(snapshot);
    QCOMPARE(snapshot.lastKey(), QStringLiteral("9I"));
    QCOMPARE(f.effect().specialValue(QStringLiteral("S")), static_cast<float>(snapshot.size()));
    qDeleteAll(snapshot);
}

void TestValueUpdates::restoringAForeignMap()
{
    UpdateFixture f;
    auto *group = new VXFilterParamGroup;
    VXFilterParamDetails details;
    details.kind = QStringLiteral("slider");
    details.value = 99;
    group->params.insert(QStringLiteral("0size"), details);
    // Neither entry may have an effect: '1Other' is an unknown key despite its valid parameter,
    // and '3Base' has a null group, which must not be followed. The image is marked even so.
    const QMap<QString, VXFilterParamGroup *> foreign{{QStringLiteral("1Other"), group},
                                                      {QStringLiteral("3Base"), nullptr}};
    f.module().updateUIGroups(foreign);
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("0size")).value, 10.0f);
    QVERIFY(f.marked());
    delete group;
}

void TestValueUpdates::malformedTextsNeverFail_data()
{
    QTest::addColumn<QString>("text");
    // Each of these texts contains a marker, so none counts as a plain choice. The choice check in
    // the test depends on that when a row is added.
    const char *const texts[] = {"RGB(", "RGB()", "RGB(,", "RGB(((,)))", "HSV", "HSV(,)", "POS", "POS(,", "POS()",
                                 "FOCUS", "FOCUS()", "FOCUS(nan)", "FOCUS(-1e99)", "CURVE", "CURVE(", "CURVE(((",
                                 "CURVE((,),(,))", "CURVE)))", "RGB(1,2,3"};
    for (const char *text : texts)
        QTest::newRow(text) << QString::fromLatin1(text);
    const QChar nul(0);
    // Built from single characters, because a C string would end at the first nul.
    QTest::newRow("nul characters") << nul + QLatin1String("RGB(") + nul + QLatin1Char(',') + nul + QLatin1Char(')');
    // A reader that called itself for each bracket could run out of stack on this row.
    QTest::newRow("long curve") << QLatin1String("CURVE(") + QString(200000, QLatin1Char('(')) + QLatin1Char(')');
    QTest::newRow("long colour") << QLatin1String("RGB(") + QString(1000000, QLatin1Char(',')) + QLatin1Char(')');
}

void TestValueUpdates::malformedTextsNeverFail()
{
    QFETCH(QString, text);
    UpdateFixture f;
    const auto before = f.module().uiGroupsSnapshot();
    const QStringList params{"size", "mode", "swatch", "picker", "center", "curve"};
    // Each text goes to parameters of quite different kinds, as the marker and not the kind
    // selects the reader.
    for (const QString &param : params)
        f.module().updateParamValue(QStringLiteral("1Base"), param, text);
    // Nothing is reported, no parameter appears and no choice takes the text.
    QVERIFY(f.boxes.texts.isEmpty());
    QCOMPARE(f.effect().status(), int(VXStatusSuccess));
    QCOMPARE(f.module().uiGroups().value("1Base")->params.size(), before.value("1Base")->params.size());
    QCOMPARE(f.param(QStringLiteral("1Base"), QStringLiteral("1mode")).choice, QStringLiteral("Soft"));
    qDeleteAll(before);
}

// The group is given by key but the parameter by bare name, so '10amount' fails here although
// updateParamValue() would accept it. A name again means its last declaration, and the kind comes
// back exactly as the script wrote it, 'Slider' included. Failures give the text 'mismatch' in
// place of a kind.
void TestValueUpdates::paramType_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("param");
    QTest::addColumn<QString>("kind");
    QTest::newRow("declared") << "2Tone" << "amount" << "slider";
    QTest::newRow("list") << "1Base" << "mode" << "list";
    QTest::newRow("kind kept as declared") << "2Tone" << "odd" << "Slider";
    QTest::newRow("group name") << "Tone" << "amount" << "mismatch";
    QTest::newRow("parameter key") << "2Tone" << "10amount" << "mismatch";
    QTest::newRow("earlier declaration") << "1Base" << "dup" << "mismatch";
    QTest::newRow("later declaration") << "2Tone" << "dup" << "slider";
    QTest::newRow("unknown group") << "9Z" << "amount" << "mismatch";
    QTest::newRow("unknown name") << "2Tone" << "ghost" << "mismatch";
}

void TestValueUpdates::paramType()
{
    QFETCH(QString, group);
    QFETCH(QString, param);
    UpdateFixture f;
    QTEST(f.module().getParamType(group, param), "kind");
}

QTEST_MAIN(TestValueUpdates)
#include "tst_value_updates.moc"
