// Renders the panel's widgets and its three tool panels into PNG files for a
// visual check, in the program's dark style:
//   facetra-panel-shots <output folder> [style sheet file]
#include "ShotLook.h"
#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterColorPicker.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VXVisualFeedbackFrame.h"
#include "panel/VxBrushToolWidget.h"
#include "panel/VxFilterGroupButton.h"
#include "panel/VxFilterGroupCombo.h"
#include "panel/VxMaskingToolWidget.h"
#include "panel/VxSlider.h"
#include "panel/VxSmartBrushWidget.h"
#include "panel/VxStyle.h"

#include "app/VxStyleSheet.h"

#include <QApplication>
#include <QButtonGroup>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Assembles a side panel by hand from the real widgets, opens it by clicking its headers and saves
// pictures of it, of a combo box's open list and of the three tool panels. header and slider make
// single parts with the sizes used in the panel; gallery arranges them, registers the members with
// their group and opens both levels. main applies the look before it builds a widget, shoots one
// panel after another and deletes each when done. One failed picture does not stop the others, but
// makes the exit code 1.
VxFilterGroupButton *header(const QString &text, int width, int height, const QString &background)
{
    auto *button = new VxFilterGroupButton;
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(QIcon(QStringLiteral(":/images/right_arrow.png")));
    button->setIconSize(QSize(10, 10));
    button->setFixedSize(width, height);
    button->setCheckable(true);
    button->setStyleSheet(QStringLiteral("background-image: url(%1);border-width: 0 px;border-style: solid;")
                              .arg(background));
    // click() at the end of gallery reaches doClicked only through this connection; without it the
    // headers would not react.
    QObject::connect(button, &VxFilterGroupButton::clicked, button, &VxFilterGroupButton::doClicked);
    return button;
}

// Made without a parent, so the layout it is added to settles its owner. The fixed 205 pixels
// equal the group header's width, which lines the two up.
VxSlider *slider(const QString &name, double minimum, double maximum, double value, const char *format,
                 const QString &background = QString())
{
    auto *s = new VxSlider(nullptr, name, QString(), minimum, maximum, value, QLatin1String(format), true);
    s->setFixedWidth(205);
    s->updateSlider(value);
    s->setColorBG(background);
    return s;
}

// A panel as the builder lays it out: a category, a group and one widget of
// every kind, all opened.
QWidget *gallery()
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("sidePanel"));
    panel->setFixedWidth(260);
    auto *column = new QVBoxLayout(panel);
    column->setSpacing(4);

    VxFilterGroupButton *category = header(QStringLiteral(" Painting"), 245, 30, QStringLiteral(":/images/header-right2.png"));
    category->setTopLevel(true);
    VxFilterGroupButton *group = header(QStringLiteral("Colours and Light"), 205, 20, QStringLiteral(":/images/header-right3.png"));
    QPalette highlight;
    highlight.setColor(QPalette::Button, QColor(26, 71, 170));
    group->setPalette(highlight);
    category->add(group);
    category->addSubGroup(group);
    auto *usage = new VXFilterCheckbox;
    usage->setChecked(true);
    auto *reset = new VXFilterPushButton;
    reset->setIcon(QIcon(QStringLiteral(":/resources/reset_button.png")));
    reset->setIconSize(QSize(12, 12));
    reset->setFixedSize(20, 20);
    reset->setStyleSheet(QStringLiteral(
        "image: url(:/images/blank-neutral.png) 1;border-width: 0 px;color: rgb(221,221,221);background: transparent;"));
    group->add(reset);
    column->addWidget(category);
    auto *headerRow = new QHBoxLayout;
    headerRow->setAlignment(Qt::AlignLeft);
    headerRow->addSpacing(3);
    headerRow->addWidget(usage);
    headerRow->addWidget(group);
    headerRow->addWidget(reset);
    column->addLayout(headerRow);

    // Collects what belongs to the group, whatever layout it sits in, so that one loop at the end
    // can hide and register all of it.
    QList<QWidget *> members;
    members << slider(QStringLiteral("Strength"), 0, 100, 42, "%3.0f")
            << slider(QStringLiteral("Detail"), 0, 1, 0.29, "%5.2f", QStringLiteral("custombluebg"))
            << slider(QStringLiteral("Hue"), 0, 327.67, 120, "%5.2f", QStringLiteral("colorbg"))
            << slider(QStringLiteral("Temperature"), 0, 327.67, 200, "%5.2f", QStringLiteral("temperature"));
    auto *checkbox = new VXFilterCheckbox(QStringLiteral("Keep Outlines"));
    checkbox->setChecked(true);
    members << checkbox;
    auto *combo = new VxFilterGroupCombo(QStringLiteral("Paper"));
    combo->getQComboBox()->addItems({QStringLiteral("Smooth"), QStringLiteral("Rough Watercolour"), QStringLiteral("Canvas")});
    combo->setFixedWidth(170);
    members << combo;
    // At this point the list holds only the sliders, the checkbox and the combo box, which go
    // straight into the column. The swatch, the radio buttons and the feedback frame join the list
    // later and are placed separately; running this loop after them would move them out of their
    // own rows.
    for (QWidget *w : qAsConst(members))
        column->addWidget(w);

    auto *swatchRow = new QHBoxLayout;
    swatchRow->addSpacing(25);
    auto *swatch = new VXFilterColorPicker;
    swatch->setDefaultColor(QColor(232, 140, 48));
    swatchRow->addWidget(swatch);
    swatchRow->addStretch();
    column->addLayout(swatchRow);
    members << swatch;

    auto *radios = new QGridLayout;
    // A button group is exclusive unless told otherwise, so checking one choice releases the last.
    // The panel is its parent and deletes it.
    auto *exclusive = new QButtonGroup(panel);
    const QStringList choices{QStringLiteral("Soft"), QStringLiteral("Medium"), QStringLiteral("Strong"),
                              QStringLiteral("Ink"), QStringLiteral("Pencil")};
    QFile tabSheet(QStringLiteral(":/qss/tabbutton.qss"));
    // Read once here and then set on each of the five buttons.
    const QString tabStyle = VxStyleSheet::read(tabSheet);
    for (int i = 0; i < choices.size(); ++i) {
        auto *radio = new VXFilterPushButton;
        radio->setText(choices.at(i));
        radio->setBtnName(choices.at(i));
        radio->setCheckable(true);
        radio->setChecked(i == 1);
        // Integer division gives 68, so three buttons take 204 of the 205 pixels.
        radio->setFixedWidth(205 / 3);
        radio->setStyleSheet(tabStyle);
        exclusive->addButton(radio);
        // Three to a row, starting in grid row 1: index 2 goes to row 1, column 2, and index 3 to
        // row 2, column 0.
        radios->addWidget(radio, 1 + i / 3, i % 3, Qt::AlignLeft);
        members << radio;
    }
    column->addLayout(radios);

    auto *feedback = new VXVisualFeedbackFrame(nullptr, 101, 101);
    QImage picture(300, 200, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(90, 150, 200));
    sky.setColorAt(1, QColor(240, 200, 150));
    painter.fillRect(picture.rect(), sky);
    painter.setBrush(QColor(80, 150, 60));
    // The centre lies below the picture's bottom edge at 200; with a vertical radius of 90 only
    // the cap from y = 140 down is visible, as a hill.
    painter.drawEllipse(QPoint(150, 230), 200, 90);
    // Painting has to be finished before the picture is handed over; otherwise the painter would
    // stay active on it until the function returns.
    painter.end();
    feedback->setImage(&picture, true);
    column->addWidget(feedback, 0, Qt::AlignHCenter);
    members << feedback;
    // The panel starts closed: members are hidden and registered first, so that the clicks below
    // open it the way a user does.
    for (QWidget *w : qAsConst(members)) {
        w->hide();
        group->add(w);
    }
    group->hide();
    usage->hide();
    column->addStretch();

    // The outer header is clicked before the group inside it, and both only after the members have
    // been registered.
    category->click();
    group->click();
    return panel;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [style sheet file]\n", argv[0]);
        return 2;
    }
    if (argc > 2)
        ShotLook::apply(app, ShotLook::StyleOnly, QString::fromLocal8Bit(argv[2]));
    else
        ShotLook::apply(app, ShotLook::StyleOnly);

    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The panel comes back without a parent, so main owns it and deletes it below, children
    // included.
    QWidget *widgets = gallery();
    bool ok = ShotLook::shoot(widgets, out.filePath(QStringLiteral("panel-widgets.png")));
    // The open list of a combo box is a window of its own.
    widgets->show();
    QComboBox *combo = widgets->findChild<VxFilterGroupCombo *>()->getQComboBox();
    combo->showPopup();
    QTest::qWait(300);
    const QString listPath = out.filePath(QStringLiteral("panel-combo-list.png"));
    // The view is only the list inside the popup; window() climbs to the popup itself, so its
    // frame is in the picture too.
    const bool listOk = combo->view()->window()->grab().save(listPath);
    std::printf("%s %s\n", listOk ? "wrote" : "failed", qPrintable(listPath));
    // The grab has already run by now, so an earlier failure cannot skip it; only the results are
    // combined here.
    ok = listOk && ok;
    combo->hidePopup();
    delete widgets;

    auto *masking = new VxMaskingToolWidget;
    // The same call takes a level for a slider such as BrushSize and a 1 for a tool such as
    // KeepBrush; the two panels below are set up the same way.
    masking->updateTool(VxMaskingToolWidget::BrushSize, 40);
    masking->updateTool(VxMaskingToolWidget::KeepBrush, 1);
    ok = ShotLook::shoot(masking, out.filePath(QStringLiteral("panel-masking-tools.png"))) && ok;

    auto *smart = new VxSmartBrushWidget;
    smart->updateTool(VxSmartBrushWidget::BrushSize, 128);
    smart->updateTool(VxSmartBrushWidget::Brush, 1);
    ok = ShotLook::shoot(smart, out.filePath(QStringLiteral("panel-smart-brush.png"))) && ok;

    auto *brush = new VxBrushToolWidget;
    // Puts each slider at its own default. The list may hold only ids that have a slider, since
    // slider(id) is used without a check.
    for (int id : {VxBrushToolWidget::BrushSize, VxBrushToolWidget::Opacity, VxBrushToolWidget::Hardness,
                   VxBrushToolWidget::EdgeAware})
        brush->updateTool(id, brush->slider(id)->defaultValue());
    brush->updateTool(VxBrushToolWidget::Brush, 1);
    brush->updateTool(VxBrushToolWidget::Undo, 1);
    ok = ShotLook::shoot(brush, out.filePath(QStringLiteral("panel-brush-tool.png"))) && ok;
    // The same widget is shot twice, so the brush choice and the slider levels carry over and the
    // second picture shows what the mode changes.
    brush->updateTool(VxBrushToolWidget::ColorMode, 0);
    ok = ShotLook::shoot(brush, out.filePath(QStringLiteral("panel-brush-tool-colour.png"))) && ok;
    // None of the three was given a parent, so they are deleted here, while the application object
    // they depend on still exists.
    delete masking;
    delete smart;
    delete brush;
    return ok ? 0 : 1;
}
