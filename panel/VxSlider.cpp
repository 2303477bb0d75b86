/*
 * Keeps a real value in step with an inner QSlider that only knows whole positions. User input
 * arrives through the QSlider's signals or the bracket keys, passes through setValue, which turns
 * a position into a clamped value, and leaves as sliderMoved, with sliderChanged following once it
 * is committed. Values from the program enter through updateSlider, which moves the handle and
 * emits neither signal itself. The background is a separate concern, redrawn from m_backgroundName
 * and the handle's position.
 */
#include "panel/VxSlider.h"

#include "panel/VxPanelResources.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <QtMath>

#include <climits>

namespace {

// Positions are ints; a bound far outside any slider keeps the conversion defined.
constexpr double kPositionLimit = INT_MAX / 2;

struct SolidBackground {
    const char *name;
    QColor colour;
};

// Searched in order, so the longer names come before the ones they contain.
const SolidBackground kSolidBackgrounds[] = {
    {"redbg", Qt::red},
    {"custombluebg", QColor(26, 71, 170, 255)},
    {"bluebg", Qt::blue},
    {"yellowbg", Qt::yellow},
    {"greenbg", Qt::green},
    {"cyanbg", Qt::cyan},
    {"magentabg", Qt::magenta},
    {"whitebg", Qt::white},
    {"blackbg", Qt::black},
    {"lightgraybg", Qt::lightGray},
    {"graybg", Qt::gray},
};

} // namespace

// The fourth character of the format decides the resolution: "%3.0f" has '0' there and gives scale
// 1, "%3.2f" has '2' and gives scale 100. m_integerMode must stay declared before m_scale, which
// reads it, and both must be set before setupUi computes the slider's range.
VxSlider::VxSlider(QWidget *parent, const QString &name, const QString &tooltip, double minimum, double maximum,
                   double defaultValue, const QString &format, bool tracking)
    : QWidget(parent),
      m_tooltip(tooltip),
      m_minimum(minimum),
      m_maximum(maximum),
      m_value(defaultValue),
      m_default(defaultValue),
      m_format(format),
      m_tracking(tracking),
      m_integerMode(format.size() > 3 && format.at(3) == QLatin1Char('0')),
      m_scale(m_integerMode ? 1 : 100)
{
    vxInitPanelResources();
    setName(name);
    setupUi(name);
    connect(m_slider, &QSlider::sliderMoved, this, &VxSlider::setValue);
    connect(m_slider, &QSlider::sliderReleased, this, &VxSlider::doSliderReleased);
    connect(m_slider, &QSlider::actionTriggered, this, &VxSlider::doActionTriggered);
    setAutoFillBackground(true);
    m_slider->installEventFilter(this);
}

VxSlider::~VxSlider()
{
    // The children outlive this part of the object; nothing of theirs may reach it.
    disconnect(this, &VxSlider::sliderChanged, nullptr, nullptr);
    disconnect(this, &VxSlider::sliderMoved, nullptr, nullptr);
    m_slider->removeEventFilter(this);
    m_slider->disconnect(this);
}

void VxSlider::setupUi(const QString &name)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("VxSlider"));
    QFont font;
    font.setPointSize(10);

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("slider"));
    m_slider->setRange(toPosition(m_minimum), toPosition(m_maximum));
    // Tracking only governs when QSlider updates its own value; the sliderMoved signal that drives
    // setValue comes during a drag either way.
    m_slider->setTracking(m_tracking);

    m_nameLabel = new QLabel(name, this);
    m_nameLabel->setObjectName(QStringLiteral("name"));
    m_nameLabel->setFont(font);
    m_nameLabel->setStyleSheet(QStringLiteral("background-color: transparent;"));
    m_nameLabel->setBuddy(m_slider);

    m_valueLabel = new QLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("value"));
    m_valueLabel->setFont(font);
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With focus on the read-out, keys the label does not handle travel up to keyPressEvent here.
    m_valueLabel->setFocusPolicy(Qt::StrongFocus);

    auto *labels = new QHBoxLayout;
    labels->addWidget(m_nameLabel);
    labels->addStretch();
    labels->addWidget(m_valueLabel);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(1);
    column->setContentsMargins(0, 2, 0, 0);
    column->addLayout(labels);
    column->addWidget(m_slider);
    updateBGColor();
}

// Clamps before rounding, since a double outside the int range has no defined conversion. At scale
// 100, 0.756 becomes 75.6 and then position 76.
int VxSlider::toPosition(double x) const
{
    return qRound(qBound(-kPositionLimit, x * m_scale, kPositionLimit));
}

void VxSlider::showValue()
{
    // The read-out shows the value at the slider's own resolution, as the handle does.
    const qint64 steps = qRound64(qBound(-kPositionLimit, m_value * m_scale, kPositionLimit));
    m_valueLabel->setText(m_integerMode ? QString::number(steps) : QString::number(steps / 100.0, 'f', 2));
}

// NaN is replaced first because it would pass both range comparisons unnoticed. The handle moves
// before updateBGColor runs, as the hue is read from the handle's position.
void VxSlider::updateSlider(double x)
{
    if (qIsNaN(x))
        x = m_default;
    m_value = x > m_maximum ? m_maximum : x;
    if (m_value < m_minimum)
        m_value = m_minimum;
    m_slider->setValue(toPosition(m_value));
    showValue();
    updateBGColor();
}

// Clamps again after the division because the end positions are rounded: a maximum of 0.336 lies
// at position 34, which would read back as 0.34. The handle is not moved here, and committing is
// left to the caller.
void VxSlider::setValue(int position)
{
    m_value = double(position) / m_scale;
    if (m_value > m_maximum)
        m_value = m_maximum;
    if (m_value < m_minimum)
        m_value = m_minimum;
    showValue();
    emit sliderMoved(this);
}

void VxSlider::doSliderReleased()
{
    emit sliderChanged(this);
}

void VxSlider::forceDynTouched()
{
    emit sliderChanged(this);
}

// Qt emits actionTriggered after moving sliderPosition but before updating value, so the new
// position must come from sliderPosition. Steps and jumps to an end are complete at once and
// commit; SliderMove only reports movement, and a drag commits on release.
void VxSlider::doActionTriggered(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
        setValue(m_slider->sliderPosition());
        emit sliderChanged(this);
        break;
    case QAbstractSlider::SliderToMinimum:
        setValue(toPosition(m_minimum));
        emit sliderChanged(this);
        break;
    case QAbstractSlider::SliderToMaximum:
        setValue(toPosition(m_maximum));
        emit sliderChanged(this);
        break;
    case QAbstractSlider::SliderMove:
        setValue(m_slider->sliderPosition());
        break;
    default:
        break;
    }
    updateBGColor();
}

void VxSlider::keyPressEvent(QKeyEvent *event)
{
    // The step counts positions, so a bracket key moves the value by 10 in integer mode and by
    // 0.10 otherwise.
    const int step = event->key() == Qt::Key_BracketRight ? 10 : event->key() == Qt::Key_BracketLeft ? -10 : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // QSlider limits the sum to its range, so the position is read back before use: 250 + 10 with
    // a maximum of 255 gives 255.
    m_slider->setValue(m_slider->value() + step);
    setValue(m_slider->value());
    emit sliderChanged(this);
}

void VxSlider::mouseDoubleClickEvent(QMouseEvent *)
{
    updateSlider(m_default);
    emit sliderChanged(this);
}

// Scrolling over the bar must not change the value, so the wheel event is stopped before QSlider
// sees it.
bool VxSlider::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slider && event->type() == QEvent::Wheel)
        return true;
    return QWidget::eventFilter(watched, event);
}

void VxSlider::setColorBG(const QString &name)
{
    m_backgroundName = name;
    updateBGColor();
}

void VxSlider::setToolTip(const QString &text)
{
    m_slider->setToolTip(text);
}

void VxSlider::setNameText(const QString &text)
{
    m_nameLabel->setText(text);
}

// Position 16384 gives hue 146 and 32767 gives 293. Adding 360 between the two remainders keeps
// negative positions in range too: -10 becomes 350.
int VxSlider::hueAtPosition(int position)
{
    const int hue = int(position / 32767.0 * 255.0 * 1.15);
    // Past the end of the hue circle the colours start over.
    return (hue % 360 + 360) % 360;
}

// Starts from the application's palette so that colours of an earlier background do not linger. A
// name that matches nothing returns early and leaves the current palette and style sheet in place.
void VxSlider::updateBGColor()
{
    QPalette palette = QApplication::palette();
    const auto setHueImage = [&](const QString &image) {
        palette.setBrush(QPalette::Window, QBrush(QPixmap(image)));
        // A style sheet hides the palette's background; the groove shows the strip instead.
        const QString sheet = QStringLiteral(
            "QSlider::groove:horizontal { border-image: url(%1) 0 0 0 0 stretch stretch; height: 8px; }"
            "QSlider::handle:horizontal { background: rgb(221,221,221); border: 1px solid rgb(40,40,40);"
            " border-radius: 3px; width: 8px; margin: -4px 0px; }").arg(image);
        // Setting a style sheet restyles the widget, and this runs on every slider action, so an
        // unchanged sheet is not set again.
        if (m_slider->styleSheet() != sheet)
            m_slider->setStyleSheet(sheet);
        const QColor hue = QColor::fromHsv(hueAtPosition(m_slider->sliderPosition()), 255, 255, 255);
        palette.setColor(QPalette::Light, hue);
        palette.setColor(QPalette::Base, hue);
    };
    if (m_backgroundName.contains(QLatin1String("colorbg"))) {
        setHueImage(QStringLiteral(":/resources/hsv.png"));
    } else if (m_backgroundName.contains(QLatin1String("temperature"))) {
        setHueImage(QStringLiteral(":/resources/temperature.png"));
    } else {
        const SolidBackground *match = nullptr;
        for (const SolidBackground &background : kSolidBackgrounds) {
            if (m_backgroundName.contains(QLatin1String(background.name))) {
                match = &background;
                break;
            }
        }
        if (!match)
            return;
        palette.setColor(QPalette::Light, match->colour);
        // Removes the image groove left by an earlier hue or temperature background.
        if (!m_slider->styleSheet().isEmpty())
            m_slider->setStyleSheet(QString());
    }
    setPalette(palette);
}
