#include "presets/VXPresetItemWidget.h"

#include "presets/PresetItem.h"
#include "presets/VXClickableLabel.h"
#include "presets/VxPresetsResources.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char kAvailable[] = ":/images/available.png";
const char kUnavailable[] = ":/images/unavailable.png";

} // namespace

VXPresetItemWidget::VXPresetItemWidget(int size, const QString &name, int tileIndex, PresetItem *item,
                                       QWidget *parent, bool previewAvailable)
    : QWidget(parent)
    , m_tileIndex(tileIndex)
    , m_tileWidth(int(size * 1.25))
    , m_showMarks(QSettings().value(QStringLiteral("SHOW_PRESET_PREVIEWS"), true).toBool())
    , m_item(item)
{
    vxInitPresetsResources();
    setFixedWidth(m_tileWidth);
    const QString displayName =
        QLatin1Char(' ') + QCoreApplication::translate("QObject", name.toUtf8().constData());

    QLayout *colorBar = buildColorBar();

    m_nameButton = new QToolButton(this);
    m_nameButton->setFixedWidth(m_tileWidth - (colorBar ? 60 : 24));
    m_nameButton->setFixedHeight(24);
    m_nameButton->setText(displayName);
    m_nameButton->setStyleSheet(
        QStringLiteral("text-align: left;margin: 0; padding: 0; padding-top: 3 px;position: relative; left: -18px;"));
    connect(m_nameButton, &QToolButton::clicked, this, &VXPresetItemWidget::handlePreset);

    m_favButton = new QToolButton(this);
    m_favButton->setFixedSize(24, 24);
    m_favButton->setIconSize(QSize(13, 13));
    m_favButton->setToolTip(tr("Mark/unmark item as favorite"));
    m_favButton->setStyleSheet(QStringLiteral("border: none; margin: 0; padding:0;"));
    m_favButton->setFocusPolicy(Qt::NoFocus);
    connect(m_favButton, &QToolButton::clicked, this, &VXPresetItemWidget::handleFav);

    m_previewMark = new QLabel(this);
    m_previewMark->setFixedSize(6, 6);
    if (m_showMarks)
        showMark(QLatin1String(previewAvailable ? kAvailable : kUnavailable));

    auto *divider = new QLabel(this);
    divider->setPixmap(QIcon(QStringLiteral(":images/horizontal-divider2.png")).pixmap(QSize(290, 1)));
    auto *dividerLayout = new QHBoxLayout;
    dividerLayout->setSpacing(0);
    dividerLayout->setContentsMargins(0, 0, 0, 0);
    dividerLayout->addWidget(divider);

    auto *topRow = new QHBoxLayout;
    topRow->setContentsMargins(4, 4, 0, 0);
    topRow->setSpacing(0);
    topRow->addWidget(m_favButton);
    topRow->addWidget(m_nameButton);
    topRow->addWidget(m_previewMark);

    auto *main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->addLayout(topRow);
    if (colorBar)
        main->addLayout(colorBar);
    main->addLayout(dividerLayout);
    setLayout(main);
    setStyleSheet(QStringLiteral("background-color: rgb(68,73,77);margin: 0; padding: 0 8px;"));
}

QLayout *VXPresetItemWidget::buildColorBar()
{
    if (!m_item || m_item->m_colors.isEmpty())
        return nullptr;
    auto *bar = new QHBoxLayout;
    bar->setSpacing(0);
    const QMap<float, QColor> weighted = m_item->weightedColors();
    int k = 0;
    // Heaviest colour first.
    for (auto entry = weighted.constEnd(); entry != weighted.constBegin(); ++k) {
        --entry;
        auto *swatch = new VXClickableLabel(this);
        connect(swatch, &VXClickableLabel::labelClicked, this, &VXPresetItemWidget::handleLabelClicked);
        swatch->setBGColor(entry.value());
        swatch->setID(k);
        swatch->setFixedSize(int(float(m_tileWidth) * entry.key()), 6);
        swatch->setStyleSheet(QStringLiteral("background-color: ") + entry.value().name() + QLatin1Char(';'));
        swatch->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(swatch);
    }
    bar->setAlignment(Qt::AlignCenter);
    bar->addStretch();
    return bar;
}

QString VXPresetItemWidget::normalLook()
{
    return QStringLiteral("background-color: rgb(68,73,77);");
}

QString VXPresetItemWidget::selectedLook()
{
    return QStringLiteral("background-color: #222222;");
}

QString VXPresetItemWidget::hoveredLook()
{
    return QStringLiteral("background-color: #333333;");
}

void VXPresetItemWidget::showMark(const QString &path)
{
    m_previewMark->setPixmap(QPixmap(path).scaled(6, 6, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void VXPresetItemWidget::select()
{
    m_selected = true;
    emit presetClicked(m_item);
    setStyleSheet(selectedLook());
}

void VXPresetItemWidget::handlePreset()
{
    if (!m_selected)
        select();
}

void VXPresetItemWidget::setSelected()
{
    handlePreset();
}

void VXPresetItemWidget::setSelectedViaKeyPress()
{
    select();
}

void VXPresetItemWidget::markSelected()
{
    if (m_selected)
        return;
    m_selected = true;
    setStyleSheet(selectedLook());
}

void VXPresetItemWidget::setUnSelected()
{
    m_selected = false;
    setStyleSheet(normalLook());
}

void VXPresetItemWidget::handleFav()
{
    emit icon1Clicked(m_item);
}

void VXPresetItemWidget::setIcon(const QIcon &icon)
{
    m_icon = icon;
    m_favButton->setIcon(icon);
}

void VXPresetItemWidget::showPreviewAvailable()
{
    if (!m_showMarks)
        return;
    showMark(QLatin1String(kAvailable));
    m_previewMark->repaint();
}

void VXPresetItemWidget::handleLabelClicked(VXClickableLabel *)
{
    handlePreset();
}

void VXPresetItemWidget::mousePressEvent(QMouseEvent *event)
{
    // Presses on the star go to the star button itself.
    if (event->button() == Qt::LeftButton && !m_favButton->geometry().contains(event->pos()))
        handlePreset();
}

void VXPresetItemWidget::enterEvent(QEvent *)
{
    if (m_hovered)
        return;
    m_hovered = true;
    if (!m_selected)
        setStyleSheet(hoveredLook());
    emit presetHoverEntered(m_item);
}

void VXPresetItemWidget::leaveEvent(QEvent *)
{
    m_hovered = false;
    if (!m_selected)
        setStyleSheet(normalLook());
}
