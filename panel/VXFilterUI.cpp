#include "panel/VXFilterUI.h"

#include "panel/VXFilterCheckbox.h"
#include "panel/VXFilterColorPicker.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VXFilterPushButton.h"
#include "panel/VXFilterUICreator.h"
#include "panel/VXVisualFeedbackFrame.h"
#include "panel/VxBrushToolWidget.h"
#include "panel/VxEffectWizard.h"
#include "panel/VxFilterGroupButton.h"
#include "panel/VxFilterGroupCombo.h"
#include "panel/VxMaskingToolWidget.h"
#include "panel/VxSlider.h"
#include "panel/VxSmartBrushWidget.h"

#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "engine/VXValueText.h"
#include "plugin/interface/VXEffectInterface.h"
#include "plugin/interface/VXFilterStatus.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
// Colour of the picker group's "Tool" parameter on the engine's 16-bit scale.
const double kToolColorScale = 128.49;
// Numbers below this are "no value" and never reach the special values.
const double kNoSpecialValue = -2000000.0;
// At most one accepted slider event per this many milliseconds.
const int kThrottleMs = 50;
const int kFeedbackSide = 101;
// Format code of a 32-bit Qt image in the engine's image records.
const int kQtImageFormat = 68;
const int kModuleRunning = 2;

QString withoutNumberPrefix(const QString &key)
{
    int digits = 0;
    while (digits < key.size() && key.at(digits).isDigit())
        ++digits;
    return key.mid(digits);
}

// Changes below a hundred-thousandth of the value are not worth a run.
bool sameValue(float stored, float wanted)
{
    const float a = 1.0f + stored;
    const float b = 1.0f + wanted;
    return std::fabs(a - b) * 100000.0f <= std::min(std::fabs(a), std::fabs(b));
}

} // namespace

VXFilterUI::VXFilterUI(VXFiltersAndEffectsModule *module)
    : QObject(nullptr), m_module(module), m_creator(new VXFilterUICreator(this)), m_throttle(new QTimer(this))
{
    m_throttle->setSingleShot(true);
    connect(m_throttle, &QTimer::timeout, this, &VXFilterUI::throttleElapsed);
}

VXFilterUI::~VXFilterUI()
{
    m_throttle->stop();
    m_widgets.clear();
    for (const QPointer<QWidget> &widget : qAsConst(m_ownedWidgets))
        delete widget.data();
    qDeleteAll(m_ownedObjects);
    delete m_creator;
}

VXFilterUI *VXFilterUI::attachTo(VXFiltersAndEffectsModule *module)
{
    auto *panel = new VXFilterUI(module);
    module->attachPanel(std::unique_ptr<VXFilterPanel>(panel));
    return panel;
}

// ---- building ---------------------------------------------------------------

bool VXFilterUI::generateFilterUI(QFrame *panel, QVBoxLayout *layout, int width)
{
    Q_UNUSED(width)
    resetUI();
    m_layout = layout;
    m_panelWidth = 205;
    m_headerWidth = 245;
    if (!m_module->effect()->getAllowTuning())
        return false;
    if (!m_module->uiCategories().isEmpty())
        m_creator->dynamicAddGroups(panel, layout);
    return true;
}

void VXFilterUI::resetUI()
{
    m_noGroupExpanded = true;
    m_noCategoryExpanded = true;
    m_hasVisualFeedback = false;
    m_hasMaskPreview = false;
    m_widgets.clear();
    m_pendingSlider.clear();
    m_pendingCommit = false;
    // Deleted later: a reset may come from a handler of one of these widgets.
    for (const QPointer<QWidget> &widget : qAsConst(m_ownedWidgets)) {
        if (!widget)
            continue;
        widget->hide();
        widget->setParent(nullptr);
        widget->deleteLater();
    }
    m_ownedWidgets.clear();
    qDeleteAll(m_ownedObjects);
    m_ownedObjects.clear();
    // The rows belong to the layout they were added to.
    m_ownedLayouts.clear();
    m_applyButton = nullptr;
    m_historyList = nullptr;
    m_removeAction = nullptr;
    m_colorDialogOpen = false;
    m_feedbackFrame = nullptr;
    m_curveWidget = nullptr;
}

QList<QWidget *> VXFilterUI::ownedWidgets() const
{
    QList<QWidget *> widgets;
    for (const QPointer<QWidget> &widget : m_ownedWidgets) {
        if (widget)
            widgets << widget.data();
    }
    return widgets;
}

QString VXFilterUI::translation(const QString &text) const
{
    return m_module->effect()->getTranslationFor(text);
}

QString VXFilterUI::specialHandling(const QString &groupName, const QString &widgetKind)
{
    if (groupName != QLatin1String("Facetra Mode"))
        return QString();
    if (widgetKind == QLatin1String("radio button"))
        return QStringLiteral("noheading");
    if (widgetKind == QLatin1String("group button"))
        return QStringLiteral("dontshow");
    return QString();
}

// ---- runs -------------------------------------------------------------------

void VXFilterUI::doFilter(bool changed)
{
    m_module->updateFEState(3);
    if (changed)
        m_module->filterWidgetsUpdated();
    const int status = m_module->doFilter(m_module->currentFilter());
    m_module->filterDone(status);
    // The module has already reported the run's plug-in status.
    doVisualFeedback();
}

void VXFilterUI::handlePluginError(int status)
{
    QString message;
    switch (status) {
    case VXStatusSuccess:
        doVisualFeedback();
        return;
    case VXStatusPluginNotFound:
        message = QStringLiteral("Effect Plugin not found");
        break;
    case VXStatusEngineNotLoaded:
        message = QStringLiteral("Unable to load Image Proc DLL");
        break;
    case VXStatusEngineFunctionMissing:
        message = QStringLiteral("Unable to resolve Image Proc function");
        break;
    case VXStatusEngineError:
        message = QStringLiteral("Error occurred in Image Proc function");
        break;
    case VXStatusEngineNoMemory:
        message = QStringLiteral("Image Proc DLL - No Memory");
        break;
    case VXStatusMismatch:
        message = QStringLiteral("Error detected while processing filter");
        break;
    case VXStatusNoResult:
        m_module->updateFEState(4);
        return;
    default:
        return;
    }
    QMessageBox::warning(nullptr, m_module->filterName(), message, QMessageBox::Ok, QMessageBox::NoButton);
}

void VXFilterUI::doVisualFeedback()
{
    if (!m_hasVisualFeedback || !m_feedbackFrame || m_feedbackFrame->width() <= 0)
        return;
    QImage image(kFeedbackSide, kFeedbackSide, QImage::Format_RGB32);
    VXQtImage record{};
    record.data = image.scanLine(0);
    record.bytesPerLine = static_cast<int32_t>(image.bytesPerLine());
    record.format = kQtImageFormat;
    VXEffectInterface *plugin = m_module->getPluginForEffect(m_module->effect()->currentEffect());
    if (!plugin)
        return;
    if (plugin->uiFeedbackImage(&record, VXUIFeedbackVisual) == VXStatusSuccess) {
        m_feedbackFrame->setImage(&image, true);
        m_feedbackFrame->update();
    } else {
        m_feedbackFrame->hide();
    }
}

// ---- sliders ----------------------------------------------------------------

bool VXFilterUI::filterSliderMovedOrChanged(VxSlider *slider)
{
    if (m_throttle->isActive())
        return false;
    m_throttle->start(kThrottleMs);
    const QString groupKey = slider->group();
    const float value = static_cast<float>(slider->value());
    VXFilterParamGroup *group = m_module->uiGroups().value(groupKey);
    if (!group)
        return false;
    if (m_module->isEnableGroupSet())
        selectUsageComboForGroup(groupKey);
    const auto param = group->params.find(m_module->effect()->getKeyForParam(slider->name()));
    if (param == group->params.end() || sameValue(param->value, value))
        return false;
    param->value = value;
    return true;
}

void VXFilterUI::sliderEvent(VxSlider *slider, bool committed)
{
    if (m_throttle->isActive()) {
        m_pendingSlider = slider;
        m_pendingCommit = m_pendingCommit || committed;
        return;
    }
    if (filterSliderMovedOrChanged(slider))
        doFilter(committed);
}

void VXFilterUI::throttleElapsed()
{
    if (!m_pendingSlider)
        return;
    // A run under way finishes first; the held value follows it.
    if (m_module->feState() == kModuleRunning) {
        m_throttle->start(kThrottleMs);
        return;
    }
    VxSlider *slider = m_pendingSlider;
    const bool committed = m_pendingCommit;
    m_pendingSlider.clear();
    m_pendingCommit = false;
    sliderEvent(slider, committed);
}

void VXFilterUI::filterSliderChanged(VxSlider *slider)
{
    sliderEvent(slider, true);
}

void VXFilterUI::filterSliderMoved(VxSlider *slider)
{
    sliderEvent(slider, false);
}

// ---- checkboxes, swatches, lists --------------------------------------------

void VXFilterUI::handleCheckbox(VXFilterCheckbox *checkbox)
{
    VXFilterParamGroup *group = m_module->uiGroups().value(checkbox->group());
    if (!group)
        return;
    const auto param = group->params.find(m_module->effect()->getKeyForParam(checkbox->name()));
    if (param != group->params.end())
        param->value = checkbox->checkState() == Qt::Checked ? 1.0f : 0.0f;
    m_module->clearCache();
    doFilter(true);
}

void VXFilterUI::handleFilterColorPicker(VXFilterColorPicker *picker)
{
    const QColor colour = picker->color();
    selectUsageComboForGroup(picker->group());
    VXFilterParamGroup *group = m_module->uiGroups().value(picker->group());
    if (!group)
        return;
    const auto param = group->params.find(m_module->effect()->getKeyForParam(picker->name()));
    if (param != group->params.end()) {
        param->min = static_cast<float>(colour.red());
        param->max = static_cast<float>(colour.green());
        param->value = static_cast<float>(colour.blue());
        picker->setColor(colour);
    }
    doFilter(true);
}

void VXFilterUI::selectUsageComboForGroup(const QString &groupKey)
{
    VXFilterParamGroup *group = m_module->uiGroups().value(groupKey);
    if (!group)
        return;
    for (auto param = group->params.begin(); param != group->params.end(); ++param) {
        if (param->kind != VXParamKind::UsageCheckbox)
            continue;
        const QString key = m_module->effect()->getKeyForParam(param->name);
        const auto usage = group->params.find(key);
        if (usage == group->params.end())
            continue;
        usage->value = 1.0f;
        updateWidget(groupKey, key, VXParamKind::UsageCheckbox, 1.0);
    }
}

void VXFilterUI::filterComboParamSelected(QString choice, VxFilterGroupCombo *combo)
{
    VXFilterParamGroup *group = m_module->uiGroups().value(combo->group());
    if (!group)
        return;
    selectUsageComboForGroup(combo->group());
    const auto param = group->params.find(m_module->effect()->getKeyForParam(combo->name()));
    if (param == group->params.end())
        return;
    param->choice = choice;
    if (choice == QLatin1String("Load Mask"))
        doSelectMask();
    else
        doFilter(true);
}

void VXFilterUI::handleRadioBtn(VXFilterPushButton *button)
{
    if (!button->isChecked())
        return;
    VXFilterParamGroup *group = m_module->uiGroups().value(button->group());
    if (!group)
        return;
    const auto param = group->params.find(m_module->effect()->getKeyForParam(button->name()));
    if (param == group->params.end())
        return;
    param->choice = button->btnName();
    doFilter(true);
}

void VXFilterUI::handleUndoButton(VXFilterPushButton *button)
{
    const QString groupKey = button->group();
    VXFilterParamGroup *group = m_module->uiGroups().value(groupKey);
    if (!group)
        return;
    bool resettable = false;
    const QList<QString> keys = group->params.keys();
    for (const QString &paramKey : keys) {
        VXFilterParamDetails &param = group->params[paramKey];
        const QString key = m_module->effect()->getKeyForParam(param.name);
        switch (param.kind.type()) {
        case VXParamKind::Slider:
            resettable = true;
            param.value = param.defaultValue;
            updateWidget(groupKey, key, param.kind, static_cast<double>(param.defaultValue));
            break;
        case VXParamKind::List:
            resettable = true;
            param.choice = param.defaultChoice;
            updateWidget(groupKey, key, param.kind, param.format, param.defaultChoice);
            break;
        case VXParamKind::ColorButton:
            resettable = true;
            if (auto *picker = qobject_cast<VXFilterColorPicker *>(m_widgets.value(groupKey + key))) {
                picker->resetColor();
                const QColor colour = picker->color();
                param.min = static_cast<float>(colour.red());
                param.max = static_cast<float>(colour.green());
                param.value = static_cast<float>(colour.blue());
                picker->setColor(colour);
            }
            break;
        default:
            break;
        }
    }
    if (resettable)
        doFilter(true);
}

// ---- picks and tools --------------------------------------------------------

void VXFilterUI::doSelectMask()
{
    const QString file =
        QFileDialog::getOpenFileName(nullptr, QStringLiteral("Select 8-bit Mask"), m_module->masksDir(), QStringLiteral("*.*"));
    VXEffectInterface *plugin = m_module->getPluginForEffect(m_module->effect()->currentEffect());
    if (!plugin || file.isEmpty())
        return;
    plugin->setMaskFilename(file);
    doFilter(true);
}

void VXFilterUI::handleColorPickerBtn()
{
    if (m_colorDialogOpen)
        return;
    auto *dialog = new QColorDialog;
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, SIGNAL(colorSelected(QColor)), this, SLOT(handleColorSelected(QColor)));
    connect(dialog, SIGNAL(rejected()), this, SLOT(handleColorToolCancel()));
    connect(dialog, SIGNAL(finished(int)), this, SLOT(handleColorToolCancel()));
    dialog->setModal(true);
    dialog->setSizeGripEnabled(true);
    m_colorDialogOpen = true;
    dialog->open();
}

void VXFilterUI::handleColorToolCancel()
{
    m_colorDialogOpen = false;
}

void VXFilterUI::handleColorSelected(QColor colour)
{
    VXFilterParamGroup *group = m_module->uiGroups().value(m_colorPickerGroup);
    if (group) {
        selectUsageComboForGroup(m_colorPickerGroup);
        const auto tool = group->params.find(m_module->effect()->getKeyForParam(QStringLiteral("Tool")));
        if (tool != group->params.end()) {
            tool->min = static_cast<float>(colour.red() * kToolColorScale);
            tool->max = static_cast<float>(colour.green() * kToolColorScale);
            tool->value = static_cast<float>(colour.blue() * kToolColorScale);
        }
        doFilter(true);
    }
    m_colorDialogOpen = false;
}

void VXFilterUI::handleMaskSelectBtn()
{
    doSelectMask();
}

void VXFilterUI::handleCenterSelectBtn()
{
    selectUsageComboForGroup(m_centerGroup);
    m_module->emitSelectCenter(m_centerGroup, m_centerParam);
}

void VXFilterUI::handleColorSelectBtn()
{
    selectUsageComboForGroup(m_colorSelectGroup);
    m_module->emitSelectColor();
}

void VXFilterUI::handleMaskWidgetSignal(QWidget *widget, int id, int value)
{
    if (auto *panel = qobject_cast<VxToolPanel *>(widget))
        m_module->filterWidgetsSignaled(id, value, panel->getGroup(), panel->getName());
}

void VXFilterUI::handleSmartBrushWidgetSignal(QWidget *widget, int id, double value)
{
    if (auto *panel = qobject_cast<VxToolPanel *>(widget))
        m_module->filterWidgetsSignaled(id, value, panel->getGroup(), panel->getName());
}

void VXFilterUI::handleBrushWidgetSignal(QWidget *widget, int id, double value)
{
    if (auto *panel = qobject_cast<VxToolPanel *>(widget))
        m_module->filterWidgetsSignaled(id, value, panel->getGroup(), panel->getName());
}

// ---- headers ----------------------------------------------------------------

void VXFilterUI::trackExpanded(VxFilterGroupButton *btn, bool *noneExpanded, VxFilterGroupButton **expanded)
{
    if (*noneExpanded) {
        *noneExpanded = false;
    } else if (*expanded && *expanded != btn) {
        m_module->emitFilterGroupClicked((*expanded)->getName(), false);
    }
    *expanded = btn;
    m_module->emitFilterGroupClicked(btn->getName(), true);
}

void VXFilterUI::trackExpandedGroup(VxFilterGroupButton *btn)
{
    trackExpanded(btn, &m_noGroupExpanded, &m_expandedGroup);
}

void VXFilterUI::trackExpandedCategory(VxFilterGroupButton *btn)
{
    trackExpanded(btn, &m_noCategoryExpanded, &m_expandedCategory);
}

void VXFilterUI::handleGroupCollapse(VxFilterGroupButton *btn)
{
    m_module->emitFilterGroupClicked(btn->getName(), false);
}

void VXFilterUI::forceCollapseCategories()
{
    if (!m_expandedCategory || m_noCategoryExpanded)
        return;
    m_expandedCategory->setChecked(false);
    m_expandedCategory->showHideGroupWidgets(false);
    m_expandedCategory->showHideSubGroups(false);
    m_module->emitFilterGroupClicked(m_expandedCategory->getName(), false);
    QPalette palette;
    palette.setBrush(QPalette::Button, QBrush(m_defaultPalette.color(QPalette::Button)));
    m_expandedCategory->setPalette(palette);
    m_noCategoryExpanded = true;
}

void VXFilterUI::forceOpenCategory(QString name, bool open)
{
    if (auto *header = qobject_cast<VxFilterGroupButton *>(m_widgets.value(name)))
        header->forceDynClick(open);
}

void VXFilterUI::forceOpenGroup(QString name, bool open)
{
    if (auto *header = qobject_cast<VxFilterGroupButton *>(m_widgets.value(name)))
        header->forceDynClick(open);
}

// ---- links ------------------------------------------------------------------

bool VXFilterUI::isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"));
}

void VXFilterUI::openLink(const QUrl &url)
{
    // A script's address could name a local file or program; those stay closed.
    if (isOpenableLink(url))
        QDesktopServices::openUrl(url);
}

void VXFilterUI::handleURLClicked()
{
    openLink(QUrl(m_module->filterInfo().url, QUrl::TolerantMode));
}

void VXFilterUI::handleEmailClicked()
{
    openLink(QUrl(QStringLiteral("mailto:") + m_module->filterInfo().email, QUrl::TolerantMode));
}

// ---- applied-filter history -------------------------------------------------

void VXFilterUI::updateHistoryWidget(QString name, bool checked)
{
    if (!m_historyList)
        return;
    auto *item = new QListWidgetItem(name, m_historyList);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_historyList->setVisible(true);
}

void VXFilterUI::historyClicked()
{
    m_module->addToHistory();
}

void VXFilterUI::handleHistListUpdated(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString name = item->text();
    const bool checked = item->checkState() == Qt::Checked;
    if (checked != m_module->applied().isEnabled(name)) {
        m_module->applied().setEnabled(name, item->checkState() != Qt::Unchecked);
        doUpdateHistFromUI();
        doFilter(true);
        return;
    }
    doUpdateHistFromUI();
    m_module->emitSelectFilterItem(name);
}

void VXFilterUI::handleRemoveFromHistory()
{
    if (!m_historyList || !m_historyList->currentItem())
        return;
    const QString name = m_historyList->currentItem()->text();
    delete m_historyList->currentItem();
    m_module->applied().remove(name);
    doUpdateHistFromUI();
    m_module->emitSelectFilterItem(name);
    doFilter(true);
}

void VXFilterUI::doUpdateHistFromUI()
{
    QStringList names;
    for (int row = 0; m_historyList && row < m_historyList->count(); ++row)
        names << m_historyList->item(row)->text();
    m_module->applied().setOrder(names);
}

// ---- previews -----------------------------------------------------------------

void VXFilterUI::doMaskPreviews(QImage *image, QString name)
{
    Q_UNUSED(name)
    auto *frame = qobject_cast<VXVisualFeedbackFrame *>(m_widgets.value(QStringLiteral("maskpreview")));
    if (!m_hasMaskPreview || !frame || !image)
        return;
    frame->setImage(image, true);
    frame->update();
}

void VXFilterUI::doGrainPreview(QImage *image, QString name)
{
    Q_UNUSED(name)
    auto *frame = qobject_cast<VXVisualFeedbackFrame *>(m_widgets.value(QStringLiteral("maskpreview")));
    if (!m_hasMaskPreview || !frame || !image)
        return;
    frame->setImage(image, false);
    frame->update();
}

// ---- resets -------------------------------------------------------------------

void VXFilterUI::handleGlobalUndo(bool run)
{
    m_controlPoints = {QPoint(0, 0), QPoint(255, 255)};
    VXEffect *effect = m_module->effect();
    const auto categories = m_module->uiCategories();
    for (const VXFilterParamCategory *category : categories) {
        for (VXFilterParamGroup *group : category->groups) {
            const QString groupKey = effect->getKeyForGroup(group->name);
            for (auto param = group->params.begin(); param != group->params.end(); ++param) {
                const QString paramKey = effect->getKeyForParam(param->name);
                const VXParamKind kind = param->kind;
                switch (kind.type()) {
                case VXParamKind::Slider:
                case VXParamKind::UsageCheckbox:
                case VXParamKind::Checkbox:
                    param->value = param->defaultValue;
                    updateWidget(groupKey, paramKey, kind, param->defaultValue);
                    break;
                case VXParamKind::List:
                    if (!param->special.contains(QLatin1String("noreset"))) {
                        param->choice = param->defaultChoice;
                        updateWidget(groupKey, paramKey, kind, param->format, param->defaultChoice);
                    }
                    break;
                default:
                    break;
                }
            }
        }
    }
    m_module->setNeedUpdateFlag();
    if (run)
        doFilter(true);
}

void VXFilterUI::execEffectWizard()
{
    VxEffectWizard wizard;
    wizard.exec();
}

// ---- values pushed by the module ------------------------------------------------

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double value)
{
    if (kind == VXParamKind::Special) {
        if (value >= kNoSpecialValue)
            m_module->effect()->storeSpecialValue(withoutNumberPrefix(param), static_cast<float>(value));
        return;
    }
    QWidget *widget = m_widgets.value(group + param);
    if (!widget)
        return;
    switch (kind.type()) {
    case VXParamKind::Slider:
        if (auto *slider = qobject_cast<VxSlider *>(widget))
            slider->updateSlider(value);
        break;
    case VXParamKind::Checkbox:
    case VXParamKind::UsageCheckbox:
        if (auto *box = qobject_cast<VXFilterCheckbox *>(widget))
            box->setChecked(value != 0.0);
        break;
    case VXParamKind::CenterSelect:
        if (auto *button = qobject_cast<QPushButton *>(widget))
            button->setText(translation(m_centerParam) + QLatin1String(" : (") + QString::number(m_module->centerX())
                            + QLatin1Char(',') + QString::number(m_module->centerY()) + QLatin1Char(')'));
        break;
    default:
        break;
    }
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double value, int id)
{
    QWidget *widget = m_widgets.value(group + param);
    VxToolPanel *panel = nullptr;
    switch (kind.type()) {
    case VXParamKind::MaskTools:
        panel = qobject_cast<VxMaskingToolWidget *>(widget);
        break;
    case VXParamKind::SmartMaskTool:
        panel = qobject_cast<VxSmartBrushWidget *>(widget);
        break;
    case VXParamKind::BrushTool:
        panel = qobject_cast<VxBrushToolWidget *>(widget);
        break;
    default:
        break;
    }
    if (panel)
        panel->updateTool(id, value);
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, double red, double green, double blue)
{
    auto *picker = qobject_cast<VXFilterColorPicker *>(m_widgets.value(group + param));
    if (!picker || kind != VXParamKind::ColorButton)
        return;
    picker->setColor(QColor(qBound(0, VXValueText::truncated(red), 255), qBound(0, VXValueText::truncated(green), 255),
                            qBound(0, VXValueText::truncated(blue), 255), 255));
    picker->update();
}

void VXFilterUI::updateWidget(QString group, QString param, VXParamKind kind, QString listStyle, QString choice)
{
    const bool combo = listStyle == QLatin1String("combobox");
    const bool radio = listStyle == QLatin1String("radio button");
    QWidget *widget = m_widgets.value(group + param);
    if (!widget) {
        auto *button = radio ? qobject_cast<VXFilterPushButton *>(m_widgets.value(group + choice)) : nullptr;
        if (button)
            button->setChecked(true);
        return;
    }
    if (kind != VXParamKind::List && kind != VXParamKind::Special)
        return;
    if (combo) {
        if (auto *box = qobject_cast<VxFilterGroupCombo *>(widget))
            box->getQComboBox()->setCurrentIndex(box->getQComboBox()->findData(
                choice, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    } else if (radio) {
        if (auto *button = qobject_cast<VXFilterPushButton *>(widget))
            button->setChecked(true);
    }
}

// ---- curve tool -----------------------------------------------------------------

void VXFilterUI::updateCurve(QString group, QString param, VXParamKind kind, QPolygon points)
{
    auto *widget = qobject_cast<VXFilterCurveWidget *>(m_widgets.value(group + param));
    if (!widget || kind != VXParamKind::CurveTool)
        return;
    widget->setControlPoints(points);
    // The panel's own points follow, so the next histogram refresh keeps this curve.
    m_controlPoints = widget->controlPoints();
    if (VXEffectInterface *plugin = m_module->getPluginForEffect(m_module->effect()->currentEffect()))
        plugin->setCurve(widget->curvePoints(), VXCurveModeMaster);
}

void VXFilterUI::setHistogramImage(QImage *image)
{
    if (!image)
        return;
    m_histogramImage = image->scaledToWidth(100, Qt::FastTransformation);
    paintHistogram();
}

void VXFilterUI::paintHistogram()
{
    if (!m_curveWidget || m_histogramImage.isNull() || m_histogramImage.width() <= 0)
        return;
    m_curveWidget->setControlPoints(QPolygon(m_controlPoints));
    m_curveWidget->setImage(&m_histogramImage);
}

void VXFilterUI::handleCurveTool(VXFilterCurveWidget *widget)
{
    selectUsageComboForGroup(widget->group());
    setCurve();
    recordControlPoints(widget);
    doFilter(true);
}

void VXFilterUI::setCurve()
{
    VXEffectInterface *plugin = m_module->getPluginForEffect(m_module->effect()->currentEffect());
    if (!plugin || !m_curveWidget)
        return;
    plugin->setCurve(m_curveWidget->curvePoints(), VXCurveModeMaster);
    m_controlPoints = m_curveWidget->controlPoints();
}

void VXFilterUI::recordControlPoints(VXFilterCurveWidget *widget)
{
    QStringList points;
    const QPolygon controlPoints = widget->controlPoints();
    for (const QPoint &point : controlPoints)
        points << QStringLiteral("(%1,%2)").arg(point.x()).arg(point.y());
    const QString text = QStringLiteral("CURVE(") + points.join(QLatin1Char(',')) + QLatin1Char(')');
    VXFilterParamGroup *group = m_module->uiGroups().value(widget->group());
    if (!group)
        return;
    const auto param = group->params.find(widget->name());
    if (param != group->params.end())
        param->choice = text;
}

void VXFilterUI::setControlPoints(QPolygon points)
{
    if (!m_curveWidget)
        return;
    m_controlPoints = points;
    m_curveWidget->setControlPoints(points);
    setCurve();
}
