/*
 * Builds the widgets of an effect's parameter panel from the module's categories, groups and
 * parameters, and connects their signals to the slots of VXFilterUI. dynamicAddGroups walks that
 * tree with a Place: addCategory and addGroup supply the headers and the header row, and
 * addParameter then picks the build method from the kind's row in VXParamKindTable. What is made
 * is recorded in the panel's VXFilterUIParts, and widgets that must be found again are registered
 * by key. The widths, and the layout used for the history, are read from those parts, so they have
 * to be set before building starts.
 */
#include "panel/VXFilterUICreator.h"

#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterColorPicker.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VXFilterUI.h"
#include "panel/VXParamKindTable.h"
#include "panel/VXVisualFeedbackFrame.h"
#include "panel/VxBrushToolWidget.h"
#include "panel/VxFilterGroupButton.h"
#include "panel/VxFilterGroupCombo.h"
#include "panel/VxMaskingToolWidget.h"
#include "panel/VxPanelResources.h"
#include "panel/VxSlider.h"
#include "panel/VxSmartBrushWidget.h"

#include "engine/VXFiltersAndEffectsModule.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDial>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Settings key, off by default, that decides whether a slider reports while it is being dragged or
// just through sliderChanged.
const char *const kInteractiveSliders = "ENABLE_INTERACTIVE_SLIDERS";
const QString kCategoryStyle =
    QStringLiteral("background-image: url(:/images/header-right2.png);border-width: 0 px;border-style: solid;");
const QString kGroupStyle =
    QStringLiteral("background-image: url(:/images/header-right3.png);border-width: 0 px;border-style: solid;");
const QString kResetStyle = QStringLiteral(
    "image: url(:/images/blank-neutral.png) 1;border-width: 0 px;color: rgb(221,221,221);background: transparent;");
const QColor kGroupHighlight(26, 71, 170, 255);

// A tenth of a point below the application font, so 9.0 becomes 8.9. Used for captions that share
// the narrow panel width.
QFont reducedFont()
{
    QFont font;
    font.setPointSizeF(QApplication::font().pointSizeF() - 0.1);
    return font;
}

void arrowIcon(VxFilterGroupButton *header)
{
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setIcon(QIcon(QStringLiteral(":/images/right_arrow.png")));
    header->setIconSize(QSize(10, 10));
}

} // namespace

// m_parts refers to the panel's own parts, so the panel must outlive this object. There is no
// QObject parent, so the panel does not delete it through parentage.
VXFilterUICreator::VXFilterUICreator(VXFilterUI *panel) : QObject(nullptr), m_panel(panel), m_parts(panel->parts())
{
    // Comes first because the icons and style sheets used while building are read from resource
    // paths.
    vxInitPanelResources();
}

QString VXFilterUICreator::translation(const QString &text) const
{
    return m_panel->translation(text);
}

int VXFilterUICreator::buttonWidth() const
{
    // The cast drops the fraction: a panel width of 250 gives 227.
    return int(m_parts.panelWidth / 1.1);
}

// The row joins the panel layout at once, so the order of calls is the order on screen. It is also
// noted in ownedLayouts, and the caller fills it afterwards.
QHBoxLayout *VXFilterUICreator::addRow(const Place &place, Qt::Alignment alignment)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setAlignment(alignment);
    m_parts.ownedLayouts.append(row);
    place.layout->addLayout(row);
    return row;
}

// Common start of a parameter widget: recorded for the panel, hidden, and handed to the group's
// header unless withHeader is false. place.header must be set by then, so addGroup calls this only
// after storing the new header.
void VXFilterUICreator::own(QWidget *widget, const Place &place, bool withHeader)
{
    m_parts.ownedWidgets.append(widget);
    widget->hide();
    if (withHeader)
        place.header->add(widget);
}

void VXFilterUICreator::registerAt(const QString &key, QWidget *widget)
{
    m_panel->registerWidget(key, widget);
}

void VXFilterUICreator::dynamicAddGroups(QFrame *panel, QVBoxLayout *layout)
{
    const auto categories = m_panel->module()->uiCategories();
    for (auto category = categories.constBegin(); category != categories.constEnd(); ++category) {
        // A new Place for each category keeps the header, row and group key of the previous
        // category from leaking into this one. The category field is still null while addCategory
        // runs.
        Place place{panel, layout, nullptr, nullptr, nullptr, QString(), QString()};
        place.category = addCategory(category.key(), category.value()->tooltip, place);
        const auto &groups = category.value()->groups;
        for (auto group = groups.constBegin(); group != groups.constEnd(); ++group) {
            place.groupKey = group.key();
            addGroup(group.key(), place);
        }
    }
}

VxFilterGroupButton *VXFilterUICreator::addCategory(const QString &name, const QString &tooltip,
                                                    const Place &place)
{
    auto *header = new VxFilterGroupButton(place.frame);
    header->setTopLevel(true);
    // Recorded directly instead of through own(), which would hide it and look for a header above
    // it. A category header is the top of its branch and stays visible.
    m_parts.ownedWidgets.append(header);
    registerAt(name, header);
    arrowIcon(header);
    // Digits are dropped from the caption only: "01Color" would read "Color". The name set below
    // and the registry key keep them, so lookups must use the full name.
    header->setText(translation(name).remove(QRegularExpression(QStringLiteral("[0-9]"))));
    // Category names are spelt out letter by letter; a smaller face keeps them within the header.
    QFont font = header->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    header->setFont(font);
    header->setName(name);
    header->setFixedWidth(m_parts.headerWidth);
    header->setFixedHeight(30);
    header->setCheckable(true);
    header->setChecked(false);
    header->setStyleSheet(kCategoryStyle);
    header->setToolTip(translation(tooltip));
    // A click first goes to the header's own slot. The panel hears of it through expanded, and
    // then tracks which category is open.
    connect(header, SIGNAL(clicked(bool)), header, SLOT(doClicked(bool)));
    connect(header, SIGNAL(expanded(VxFilterGroupButton *)), m_panel,
            SLOT(trackExpandedCategory(VxFilterGroupButton *)));
    QHBoxLayout *row = addRow(place, Qt::AlignLeft);
    row->setSpacing(0);
    row->addWidget(header);
    return header;
}

void VXFilterUICreator::addGroup(const QString &groupKey, Place &place)
{
    const VXFilterParamGroup *group = m_panel->module()->uiGroups().value(groupKey);
    // An unknown key adds neither header nor parameters. Because of this, the methods called
    // further down may rely on the group being there.
    if (!group)
        return;
    place.special = VXFilterUI::specialHandling(group->name, QStringLiteral("group button"));

    auto *header = new VxFilterGroupButton(place.frame);
    m_parts.ownedWidgets.append(header);
    // The header is registered under the group's name, while its own name is the group key. Code
    // that opens a group by name and code that reads header->name() therefore deal with two
    // different strings.
    registerAt(group->name, header);
    arrowIcon(header);
    header->setText(translation(group->name));
    header->setName(groupKey);
    header->setFixedWidth(m_parts.panelWidth);
    header->setFixedHeight(20);
    header->setCheckable(true);
    header->setToolTip(translation(group->tooltip));
    header->setStyleSheet(kGroupStyle);
    QPalette palette;
    palette.setBrush(QPalette::Button, QBrush(kGroupHighlight));
    header->setPalette(palette);
    connect(header, SIGNAL(clicked(bool)), header, SLOT(doClicked(bool)));
    connect(header, SIGNAL(expanded(VxFilterGroupButton *)), m_panel, SLOT(trackExpandedGroup(VxFilterGroupButton *)));
    connect(header, SIGNAL(collapsed(VxFilterGroupButton *)), m_panel,
            SLOT(handleGroupCollapse(VxFilterGroupButton *)));
    header->hide();
    // A group with special handling keeps its header out of the category, so opening the category
    // does not list it. The header is still built, because the parameters below attach themselves
    // to it.
    if (place.special.isEmpty()) {
        place.category->add(header);
        place.category->addSubGroup(header);
    }
    place.header = header;
    place.headerRow = addRow(place, Qt::AlignLeft);
    place.headerRow->addWidget(header);
    addRow(place, Qt::AlignRight);

    // The button carries the group key, which tells handleUndoButton which group to reset. Being
    // owned through the header, it stays hidden at first like the group's parameters, although it
    // sits in the header's row.
    if (group->needsUndo) {
        auto *reset = new VXFilterPushButton;
        reset->setIcon(QIcon(QStringLiteral(":/resources/reset_button.png")));
        reset->setIconSize(QSize(12, 12));
        reset->setGroup(groupKey);
        reset->setName(QStringLiteral("undo"));
        reset->setToolTip(translation(QStringLiteral("Reset")));
        own(reset, place);
        connect(reset, SIGNAL(clicked()), reset, SLOT(onClicked()));
        connect(reset, SIGNAL(btnClicked(VXFilterPushButton *)), m_panel, SLOT(handleUndoButton(VXFilterPushButton *)));
        reset->setFixedSize(20, 20);
        reset->setStyleSheet(kResetStyle);
        place.headerRow->addWidget(reset);
    }

    // Parameters are built in the order of the group's container, which fixes their order on
    // screen. The header and its row must already be in the Place.
    for (auto param = group->params.constBegin(); param != group->params.constEnd(); ++param)
        addParameter(param.key(), param.value(), place);
}

void VXFilterUICreator::addParameter(const QString &paramKey, const VXFilterParamDetails &param, const Place &place)
{
    // Kinds are dispatched through the table, so a new kind needs a row with a build method. A
    // kind without either adds nothing to the panel and raises no error.
    const VXParamKindTable::Row *row = VXParamKindTable::rowOf(param.kind.type());
    if (row && row->build)
        (this->*row->build)(paramKey, param, place);
}

void VXFilterUICreator::addVisualFeedback(const QString &, const VXFilterParamDetails &, const Place &place)
{
    auto *frame = new VXVisualFeedbackFrame(place.frame, 33, 33);
    // The panel reaches this frame through the parts and not through the registry. If an effect
    // declares several, the last one built is the one kept here.
    m_parts.feedbackFrame = frame;
    m_parts.hasVisualFeedback = true;
    own(frame, place);
    place.layout->addWidget(frame);
}

void VXFilterUICreator::addMaskPreview(const QString &paramKey, const VXFilterParamDetails &, const Place &place)
{
    // Three quarters of the panel width, cut to whole pixels: a panel of 200 gives a square of
    // 150.
    const int side = int(m_parts.panelWidth * 0.75);
    auto *frame = new VXVisualFeedbackFrame(place.frame, side, side);
    m_parts.hasMaskPreview = true;
    own(frame, place);
    // A fixed key without group or parameter, so the preview can be found without knowing which
    // group declares it. With two previews, the later one takes over the key.
    registerAt(QStringLiteral("maskpreview"), frame);
    frame->setGroup(place.groupKey);
    frame->setName(paramKey);
    addRow(place, Qt::AlignCenter)->addWidget(frame);
}

void VXFilterUICreator::addCurveTool(const QString &paramKey, const VXFilterParamDetails &, const Place &place)
{
    auto *curve = new VXFilterCurveWidget(place.frame, VXFilterCurveSingle);
    curve->setGroup(place.groupKey);
    curve->setName(paramKey);
    own(curve, place);
    // The registered key lets updateCurve address this tool as a parameter, while the pointer
    // stored at the end serves curveWidget(). A second curve tool would replace that pointer but
    // keep its own key.
    registerAt(place.groupKey + paramKey, curve);
    connect(curve, SIGNAL(updated(VXFilterCurveWidget *)), m_panel, SLOT(handleCurveTool(VXFilterCurveWidget *)));
    // Not one of the panel's rows: the panel layout takes it over.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(curve);
    place.layout->addLayout(row);
    m_parts.curveWidget = curve;
}

void VXFilterUICreator::addMaskTools(const QString &paramKey, const VXFilterParamDetails &, const Place &place)
{
    auto *tools = new VxMaskingToolWidget(place.frame);
    tools->setGroup(place.groupKey);
    // The tool widgets take the parameter key as their name, whereas sliders, lists and checkboxes
    // take the parameter's name. findParam accepts both forms.
    tools->setName(paramKey);
    own(tools, place);
    registerAt(place.groupKey + paramKey, tools);
    connect(tools, SIGNAL(updated(QWidget *, int, int)), m_panel, SLOT(handleMaskWidgetSignal(QWidget *, int, int)));
    place.layout->addWidget(tools);
}

void VXFilterUICreator::addBrushTool(const QString &paramKey, const VXFilterParamDetails &, const Place &place)
{
    auto *tools = new VxBrushToolWidget(place.frame);
    tools->setGroup(place.groupKey);
    tools->setName(paramKey);
    own(tools, place);
    // loadTool looks up this widget by this key and casts it to the brush type before it switches
    // the tool, so key and type both matter.
    registerAt(place.groupKey + paramKey, tools);
    connect(tools, SIGNAL(updated(QWidget *, int, double)), m_panel,
            SLOT(handleBrushWidgetSignal(QWidget *, int, double)));
    addRow(place, Qt::AlignJustify)->addWidget(tools);
}

void VXFilterUICreator::addSmartMaskTool(const QString &paramKey, const VXFilterParamDetails &param, const Place &place)
{
    // For this kind the tooltip is shown as a read-only HTML text above the tools, not as a hover
    // tip. Without a tooltip the box is left out entirely.
    if (!param.tooltip.isEmpty()) {
        auto *text = new QTextEdit;
        text->setReadOnly(true);
        text->setHtml(param.tooltip);
        text->setFixedSize(m_parts.panelWidth, 90);
        own(text, place);
        place.layout->addWidget(text);
    }
    auto *tools = new VxSmartBrushWidget(place.frame);
    tools->setGroup(place.groupKey);
    tools->setName(paramKey);
    own(tools, place);
    registerAt(place.groupKey + paramKey, tools);
    connect(tools, SIGNAL(updated(QWidget *, int, double)), m_panel,
            SLOT(handleSmartBrushWidgetSignal(QWidget *, int, double)));
    place.layout->addWidget(tools);
}

void VXFilterUICreator::addSlider(const QString &paramKey, const VXFilterParamDetails &param, const Place &place)
{
    // The slider is built with the untranslated parameter name, and the translation goes only into
    // its caption. Handlers compare and look up slider->name(), so a translated name there would
    // find no parameter.
    auto *slider = new VxSlider(place.frame, param.name, param.tooltip, param.min, param.max, param.value,
                                param.format, true);
    slider->setNameText(translation(param.name));
    own(slider, place);
    registerAt(place.groupKey + paramKey, slider);
    slider->setGroup(place.groupKey);
    slider->setToolTip(translation(param.tooltip));
    connect(slider, SIGNAL(sliderChanged(VxSlider *)), m_panel, SLOT(filterSliderChanged(VxSlider *)));
    // The setting is read once per slider while it is built, so a change takes effect for panels
    // built afterwards.
    if (QSettings().value(QLatin1String(kInteractiveSliders), false).toBool())
        connect(slider, SIGNAL(sliderMoved(VxSlider *)), m_panel, SLOT(filterSliderMoved(VxSlider *)));
    // The special text doubles as the slider's background. For the shared strength slider,
    // loadTool may later replace it with the background of the chosen tool.
    slider->setColorBG(param.special);
    slider->setFixedWidth(m_parts.panelWidth);
    addRow(place, Qt::AlignJustify)->addWidget(slider);
}

void VXFilterUICreator::addColorButton(const QString &paramKey, const VXFilterParamDetails &param, const Place &place)
{
    auto *picker = new VXFilterColorPicker;
    picker->setGroup(place.groupKey);
    picker->setName(param.name);
    own(picker, place);
    registerAt(place.groupKey + paramKey, picker);
    connect(picker, SIGNAL(btnClicked(VXFilterColorPicker *)), m_panel,
            SLOT(handleFilterColorPicker(VXFilterColorPicker *)));
    // For this kind the three numbers are colour channels, not a range: min is red, max is green
    // and value is blue. With min 255, max 128 and value 0 the default is an opaque orange.
    picker->setDefaultColor(QColor(int(param.min), int(param.max), int(param.value), 255));
    QHBoxLayout *row = addRow(place, Qt::Alignment());
    row->addSpacing(25);
    row->addWidget(picker);
    row->addStretch();
}

void VXFilterUICreator::addCheckbox(const QString &paramKey, const VXFilterParamDetails &param, const Place &place)
{
    auto *box = new VXFilterCheckbox(translation(param.name));
    box->setGroup(place.groupKey);
    box->setName(param.name);
    // Any value other than zero counts as checked. The state is set before the signal is
    // connected, so building the panel does not reach handleCheckbox.
    box->setChecked(param.value != 0.0f);
    own(box, place);
    registerAt(place.groupKey + paramKey, box);
    connect(box, SIGNAL(checkboxChecked(VXFilterCheckbox *)), m_panel, SLOT(handleCheckbox(VXFilterCheckbox *)));
    QHBoxLayout *row = addRow(place, Qt::AlignLeft);
    row->addSpacing(25);
    row->addWidget(box);
}

void VXFilterUICreator::addUsageCheckbox(const QString &paramKey, const VXFilterParamDetails &param, const Place &place)
{
    auto *box = new VXFilterCheckbox;
    box->setGroup(place.groupKey);
    box->setName(param.name);
    box->setChecked(param.value != 0.0f);
    // Left out of the group's header because it has to be visible while the group is still closed;
    // the category takes it over at the end.
    own(box, place, false);
    registerAt(place.groupKey + paramKey, box);
    connect(box, SIGNAL(checkboxChecked(VXFilterCheckbox *)), m_panel, SLOT(handleCheckbox(VXFilterCheckbox *)));
    // A minimum other than zero leaves the checkbox shown but greyed out, so the user cannot
    // switch such a stage off.
    box->setEnabled(param.min == 0.0f);
    // The gap goes in front and the box right behind it, so the row reads gap, box, header.
    // Parameters come after addGroup has filled the row, hence inserting rather than appending.
    place.headerRow->insertSpacing(0, 3);
    place.headerRow->insertWidget(1, box);
    // Shown with the category, in front of the group's header.
    if (place.special.isEmpty())
        place.category->add(box);
}

void VXFilterUICreator::addList(const QString &, const VXFilterParamDetails &param, const Place &place)
{
    // The format decides the widget. A list with a format other than these two adds nothing to the
    // panel.
    if (param.format == QLatin1String("combobox")) {
        auto *combo = new VxFilterGroupCombo(translation(param.name), place.frame);
        // The steps of own() are done one by one here, with the combo added to the header before
        // it is hidden.
        m_parts.ownedWidgets.append(combo);
        combo->setGroup(place.groupKey);
        combo->setName(param.name);
        // The key is derived from the parameter's name, the way paramWidget derives it, because
        // this method ignores the key it is passed.
        registerAt(place.groupKey + m_panel->module()->paramKey(param.name), combo);
        QComboBox *box = combo->getQComboBox();
        box->setEditable(false);
        connect(combo, SIGNAL(choiceMade(QString, VxFilterGroupCombo *)), m_panel,
                SLOT(filterComboParamSelected(QString, VxFilterGroupCombo *)));
        place.header->add(combo);
        combo->hide();
        for (int i = 0; i < param.choices.size(); ++i)
            box->addItem(translation(param.choices.at(i)), i);
        box->setCurrentIndex(box->findText(param.choice, Qt::MatchExactly | Qt::MatchCaseSensitive));
        // Wider than its share when its longest choice needs it, up to the category's width.
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Measured after the entries are in, since the hint depends on them. With a panel width of
        // 240 and a header width of 260, a hint of 150 becomes 200, 230 stays, and 300 is cut to
        // 260.
        combo->setFixedWidth(qBound(int(m_parts.panelWidth / 1.2), combo->sizeHint().width(), m_parts.headerWidth));
        const bool justify = param.special.contains(QLatin1String("alignjustify"));
        addRow(place, justify ? Qt::AlignJustify : Qt::AlignLeft)->addWidget(combo);
    } else if (param.format == QLatin1String("radio button")) {
        addRadioList(param, place);
    }
}

void VXFilterUICreator::addColorPicker(const QString &, const VXFilterParamDetails &, const Place &place)
{
    auto *button = new QPushButton(translation(QStringLiteral("Select Color")));
    own(button, place);
    button->setFixedWidth(buttonWidth());
    button->setFont(reducedFont());
    connect(button, SIGNAL(clicked()), m_panel, SLOT(handleColorPickerBtn()));
    // The clicked slot receives no argument, so the group is left in the parts for the handler. A
    // second picker in the same panel would overwrite it.
    m_parts.colorPickerGroup = place.groupKey;
    addRow(place, Qt::AlignCenter)->addWidget(button);
}

void VXFilterUICreator::addFileSelect(const QString &, const VXFilterParamDetails &, const Place &place)
{
    auto *button = new QPushButton(QStringLiteral("Select Saved Mask ..."));
    button->setToolTip(translation(QStringLiteral("Pick an already created & saved mask")));
    own(button, place);
    connect(button, SIGNAL(clicked()), m_panel, SLOT(handleMaskSelectBtn()));
    button->setFixedWidth(buttonWidth());
    addRow(place, Qt::AlignCenter)->addWidget(button);
}

void VXFilterUICreator::addCenterSelect(const QString &paramKey, const VXFilterParamDetails &param, const Place &place)
{
    auto *button = new QPushButton(translation(param.name), place.frame);
    own(button, place);
    button->setToolTip(translation(QStringLiteral("Click to select effect's positioning")));
    button->setFixedWidth(buttonWidth());
    connect(button, SIGNAL(clicked()), m_panel, SLOT(handleCenterSelectBtn()));
    button->setFont(reducedFont());
    registerAt(place.groupKey + paramKey, button);
    // Group and parameter name are noted for the same reason as with the colour picker: the slot
    // is not told which button was clicked. The last button built determines both.
    m_parts.centerGroup = place.groupKey;
    m_parts.centerParam = param.name;
    addRow(place, Qt::AlignCenter)->addWidget(button);
}

void VXFilterUICreator::addColorSelectFromImage(const QString &paramKey, const VXFilterParamDetails &param, const Place &place)
{
    auto *button = new QPushButton(QIcon(QStringLiteral(":/resources/fgcolor_picker.png")),
                                   translation(param.name), place.frame);
    own(button, place);
    button->setFixedWidth(buttonWidth());
    connect(button, SIGNAL(clicked()), m_panel, SLOT(handleColorSelectBtn()));
    registerAt(place.groupKey + paramKey, button);
    button->setFont(reducedFont());
    // These fields are separate from those of the colour picker and the centre button, so one
    // effect can hold one of each without mixing up their targets.
    m_parts.colorSelectGroup = place.groupKey;
    m_parts.colorSelectParam = param.name;
    addRow(place, Qt::AlignCenter)->addWidget(button);
}

void VXFilterUICreator::addDial(const QString &paramKey, const VXFilterParamDetails &, const Place &place)
{
    auto *dial = new QDial;
    own(dial, place);
    dial->setToolTip(QStringLiteral("Select center point of the selection"));
    registerAt(place.groupKey + paramKey, dial);
    addRow(place, Qt::AlignCenter)->addWidget(dial);
}

void VXFilterUICreator::addRadioList(const VXFilterParamDetails &param, const Place &place)
{
    // Matching by substring lets "horizontal2" and "horizontal4" count as "horizontal" too.
    // Without one of these marks the buttons are stacked one by one in the panel layout.
    const bool grid = param.special.contains(QLatin1String("horizontal"))
                      || param.special.contains(QLatin1String("groupedvertical"));
    QGridLayout *gridLayout = nullptr;
    if (grid) {
        gridLayout = new QGridLayout;
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setAlignment(Qt::AlignJustify);
    }
    // The group pointer can be used unchecked because addGroup has already returned for an unknown
    // key.
    const QString heading = VXFilterUI::specialHandling(m_panel->module()->uiGroups().value(place.groupKey)->name,
                                                        QStringLiteral("radio button"));
    QLabel *label = nullptr;
    // An empty answer means no special handling, so the list gets its caption; "noheading" skips
    // it.
    if (heading.isEmpty()) {
        label = new QLabel(translation(param.name));
        own(label, place);
        label->setFont(reducedFont());
        addRow(place, Qt::AlignJustify)->addWidget(label);
    }
    // Each list has its own exclusive group, so choosing in one list does not release the button
    // of another. It has no parent and is therefore noted in ownedObjects.
    auto *buttons = new QButtonGroup;
    buttons->setExclusive(true);
    m_parts.ownedObjects.append(buttons);
    // The number in the mark sets the columns, and three is the default, also for plain
    // "horizontal" and "groupedvertical".
    const int perRow = param.special.contains(QLatin1String("horizontal4"))   ? 4
                       : param.special.contains(QLatin1String("horizontal2")) ? 2
                                                                               : 3;
    const QString tabStyle = vxPanelStyleSheet(QStringLiteral(":/qss/tabbutton.qss"));
    for (int i = 0; i < param.choices.size(); ++i) {
        const QString &choice = param.choices.at(i);
        auto *button = new VXFilterPushButton;
        m_parts.ownedWidgets.append(button);
        const QString choiceKey = m_panel->module()->paramKey(choice);
        // A choice that has a parameter key of its own is registered under that key alone.
        // Otherwise the group key is put in front, so that equal choices in different groups do
        // not replace each other.
        registerAt(choiceKey.isEmpty() ? place.groupKey + choice : choiceKey, button);
        buttons->addButton(button);
        button->setText(translation(choice));
        // Keeps the untranslated choice, which handleRadioBtn records and matches against tools
        // and sides. The translated text is for display only.
        button->setBtnName(choice);
        button->setGroup(place.groupKey);
        button->setName(param.name);
        button->setCheckable(true);
        button->setStyleSheet(tabStyle);
        // A caption longer than its share of the row widens the button rather than being cut.
        button->setFixedWidth(qMax(m_parts.panelWidth / perRow, button->sizeHint().width()));
        button->setChecked(choice == param.choice);
        if (label)
            label->setBuddy(button);
        if (!gridLayout) {
            place.layout->addWidget(button);
        } else if (param.choices.size() < perRow) {
            gridLayout->addWidget(button, 0, i, Qt::AlignLeft);
        } else {
            // With three per row, buttons 0 to 2 go to row 1, 3 to 5 to row 2 and the rest to row
            // 3; button 7 lands in column 1. There is no fourth row: button 10 gets column 4 of
            // the third and makes it wider.
            const int row = i < perRow ? 1 : (i < 2 * perRow ? 2 : 3);
            const int column = i < perRow ? i : (i < 2 * perRow ? i - perRow : i - 2 * perRow);
            gridLayout->addWidget(button, row, column, Qt::AlignLeft);
        }
        // Without a caption the buttons belong to the category and appear when it opens, since
        // waiting for a group header would keep them out of sight.
        if (heading == QLatin1String("noheading"))
            place.category->add(button);
        else
            place.header->add(button);
        button->hide();
        connect(button, SIGNAL(clicked()), button, SLOT(onClicked()));
        connect(button, SIGNAL(btnClicked(VXFilterPushButton *)), m_panel, SLOT(handleRadioBtn(VXFilterPushButton *)));
    }
    if (gridLayout)
        place.layout->addLayout(gridLayout);
}

// ---- applied-filter history ------------------------------------------------------

void VXFilterUICreator::addHistoryWidgets()
{
    // The button and list go straight into the layout held by the parts, not into a Place, as they
    // belong to no group. The button stays visible while the list starts hidden.
    m_parts.applyButton = new QPushButton(QIcon(QStringLiteral(":/resources/branch_element.png")),
                                           QStringLiteral("A P P L Y"));
    m_parts.ownedWidgets.append(m_parts.applyButton);
    connect(m_parts.applyButton, SIGNAL(clicked()), m_panel, SLOT(historyClicked()));
    m_parts.layout->addWidget(m_parts.applyButton);

    auto *list = new QListWidget;
    m_parts.historyList = list;
    m_parts.ownedWidgets.append(list);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    // Dragging moves an entry instead of copying it, and sorting is off so that it stays where it
    // was dropped.
    list->setDefaultDropAction(Qt::MoveAction);
    list->setSortingEnabled(false);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    m_parts.layout->addWidget(list);
    list->hide();
    connect(list, SIGNAL(itemClicked(QListWidgetItem *)), m_panel, SLOT(handleHistListUpdated(QListWidgetItem *)));
    // A double click also delivers itemClicked, so the slot can run more than once for the same
    // entry.
    connect(list, SIGNAL(itemDoubleClicked(QListWidgetItem *)), m_panel,
            SLOT(handleHistListUpdated(QListWidgetItem *)));
    // The action is a child of the list and goes away with it. The context menu policy below turns
    // it into the list's right-click menu.
    m_parts.removeAction = new QAction(QStringLiteral("Remove"), list);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    list->addAction(m_parts.removeAction);
    connect(m_parts.removeAction, SIGNAL(triggered()), m_panel, SLOT(handleRemoveFromHistory()));

    // Filters applied earlier are entered through updateHistoryWidget with their enabled state.
    // This comes last, when the list already exists.
    VXAppliedFilters &applied = m_panel->module()->applied();
    const QStringList names = applied.names();
    for (const QString &name : names)
        m_panel->updateHistoryWidget(name, applied.isEnabled(name));
}
