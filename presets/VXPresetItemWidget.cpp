/*
 * Builds the child widgets of a tile once and fills them as often as needed: the constructor and
 * reuse() both end in showPreset(), which sets the name, the colour bar and the preview dot.
 * Clicks on the name button, presses on a swatch and presses on the tile itself meet in
 * handlePreset(), which selects the tile and reports the preset unless it is selected already.
 * m_selected and m_hovered decide which background is set, and a selected tile keeps its look
 * while the pointer comes and goes.
 */
#include "presets/VXPresetItemWidget.h"

#include "presets/PresetItem.h"
#include "presets/VXClickableLabel.h"
#include "presets/VXColorSwatch.h"
#include "presets/VxPresetsResources.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QSettings>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char kAvailable[] = ":/images/available.png";
const char kUnavailable[] = ":/images/unavailable.png";
// Has the colour of normalLook() plus margin and padding. A tile that has since been given one of
// the other looks therefore differs from it in reuse() and is styled again.
const QString kBuiltLook = QStringLiteral("background-color: rgb(68,73,77);margin: 0; padding: 0 8px;");

// Pictures shared by every tile, read and scaled once.
QPixmap cachedPixmap(const QString &path, QSize size)
{
    // The key holds the path and the width, as in ":/images/available.png@6"; an unset QSize gives
    // "@-1". The height is not part of it, so one picture must not be asked for in two heights at
    // the same width.
    const QString key = path + QLatin1Char('@') + QString::number(size.width());
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap(path);
        // An unset size means that the picture is kept at its own size, as for the divider.
        if (size.isValid())
            picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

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

    m_nameButton = new QToolButton(this);
    m_nameButton->setFixedHeight(24);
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

    auto *divider = new QLabel(this);
    // The 250 × 1 line as it is: asked for at 290 × 1, an icon would not enlarge it.
    divider->setPixmap(cachedPixmap(QStringLiteral(":/images/horizontal-divider2.png"), QSize()));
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

    // Without swatches shown the bar is empty and takes no room.
    m_colorBar = new QHBoxLayout;
    m_colorBar->setSpacing(0);
    m_colorBar->setAlignment(Qt::AlignCenter);
    // The stretch stays last: addSwatch() inserts in front of it, which keeps the swatches
    // together in their order.
    m_colorBar->addStretch();

    auto *main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->addLayout(topRow);
    main->addLayout(m_colorBar);
    main->addLayout(dividerLayout);
    setLayout(main);
    setStyleSheet(kBuiltLook);
    // Has to follow the building of the layout, because it writes to the name button, the preview
    // mark and the colour bar.
    showPreset(name, item, previewAvailable);
}

// Clears the selection without a signal and starts with the dot as not available, until
// showPreviewAvailable() is called. The star's icon is not touched here; setIcon() changes it.
void VXPresetItemWidget::reuse(const QString &name, int tileIndex, PresetItem *item, bool showMarks)
{
    m_tileIndex = tileIndex;
    m_showMarks = showMarks;
    m_selected = false;
    m_hovered = false;
    // Most tiles kept their first look; only those that changed it are polished again.
    if (styleSheet() != kBuiltLook)
        setStyleSheet(kBuiltLook);
    showPreset(name, item, false);
}

void VXPresetItemWidget::showPreset(const QString &name, PresetItem *item, bool previewAvailable)
{
    m_item = item;
    const bool hasColorBar = fillColorBar();
    // The bar is filled first because its result sets this width: a tile of 250 pixels gives the
    // name 190 with colours and 226 without.
    m_nameButton->setFixedWidth(m_tileWidth - (hasColorBar ? 60 : 24));
    // The name is known only at run time, so it is looked up in the "QObject" context, where
    // VXPresetNames lists the texts. A name without a translation comes back as it is.
    const QString displayName =
        QLatin1Char(' ') + QCoreApplication::translate("QObject", name.toUtf8().constData());
    // A name wider than its button loses its middle, whole in the tooltip:
    // names of a series differ at their end ("... Toned II", "... Toned III").
    const int frame = m_nameButton->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_nameButton);
    const QString shown =
        m_nameButton->fontMetrics().elidedText(displayName, Qt::ElideMiddle, m_nameButton->width() - 2 * frame - 4);
    m_nameButton->setText(shown);
    // An empty tooltip also removes the one a longer name left on a reused tile. trimmed() takes
    // off the blank put in front of the name.
    m_nameButton->setToolTip(shown == displayName ? QString() : displayName.trimmed());
    if (m_showMarks)
        showMark(QLatin1String(previewAvailable ? kAvailable : kUnavailable));
    else
        m_previewMark->clear();
}

// The map is sorted by weight in rising order, so it is walked from its end. Swatches from earlier
// presets are filled again first, and new ones are added when they run out. A missing item or one
// without colours leaves the bar without visible swatches.
bool VXPresetItemWidget::fillColorBar()
{
    const bool hasColors = m_item && !m_item->m_colors.isEmpty();
    const QMap<float, QColor> weighted = hasColors ? m_item->weightedColors() : QMap<float, QColor>();
    int k = 0;
    // Heaviest colour first.
    for (auto entry = weighted.constEnd(); entry != weighted.constBegin(); ++k) {
        --entry;
        VXColorSwatch *swatch = k < m_swatches.size() ? m_swatches.at(k) : addSwatch();
        swatch->setBGColor(entry.value());
        swatch->setID(k);
        // The key is the colour's share of the tile width, cut to whole pixels: at 250 pixels 0.5
        // gives 125 and 0.25 gives 62.
        swatch->setFixedSize(int(float(m_tileWidth) * entry.key()), 6);
        swatch->show();
        // setBGColor() merely stores the colour, so a swatch that keeps its size needs this to be
        // painted anew.
        swatch->update();
    }
    // k goes on from the loop above: with five swatches and three colours, numbers 3 and 4 are
    // hidden and kept for a later preset.
    for (; k < m_swatches.size(); ++k)
        m_swatches.at(k)->hide();
    return hasColors;
}

VXColorSwatch *VXPresetItemWidget::addSwatch()
{
    auto *swatch = new VXColorSwatch(this);
    connect(swatch, &VXClickableLabel::labelClicked, this, &VXPresetItemWidget::handleLabelClicked);
    // The index is taken before the append, so it is the place right after the last swatch and
    // before the stretch.
    m_colorBar->insertWidget(m_swatches.size(), swatch);
    m_swatches.append(swatch);
    return swatch;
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
    m_previewMark->setPixmap(cachedPixmap(path, QSize(6, 6)));
}

// m_selected is set before the signal, so a directly connected slot that calls setSelected() on
// this tile returns at once and does not report again.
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

// Sets the normal look even while the pointer is over the tile; the hovered look returns when the
// pointer next enters.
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
    // Paints the dot at once instead of waiting for the event loop to get to it.
    m_previewMark->repaint();
}

// A swatch accepts its press, so mousePressEvent() of the tile does not see it; this slot passes
// it on.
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

// m_hovered limits presetHoverEntered() to one report until the pointer leaves or the tile is
// reused. A selected tile reports too, but keeps its look.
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
