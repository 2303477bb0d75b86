/*
 * Builds the panel around a VXGraphWidget, which holds the curves and does the work; most methods
 * here pass straight through to it. The rows of controls below the graph are torn down and rebuilt
 * by setupControls whenever a row is switched on or off. User choices go from the buttons and the
 * list to the graph's slots. Changes that start in the graph come back through setUsingCurves and
 * setUsingLogarithm, which tick the matching button by way of this widget's own signals.
 */
#include "panel/VXColorTransformWidget.h"

#include "panel/VXGraphWidget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// These texts are labels and also data: the list's current text is passed as it stands to the
// graph's setColorMode, so rewording or translating one changes what that slot receives.
const char *const kRedChannelText = "Red";
const char *const kGreenChannelText = "Green";
const char *const kBlueChannelText = "Blue";
const char *const kAlphaChannelText = "Alpha";
const char *const kValueChannelText = "Value";

QRadioButton *colouredButton(const char *text, Qt::GlobalColor colour, QWidget *parent)
{
    auto *button = new QRadioButton(QString::fromLatin1(text), parent);
    // Pure red, green and blue are already at full brightness, so lighter(150) takes the excess
    // out of the saturation: red turns pink.
    const QColor light = QColor(colour).lighter(150);
    QPalette palette = button->palette();
    palette.setColor(QPalette::WindowText, light);
    button->setPalette(palette);
    // An application style sheet overrides the palette's text colour.
    button->setStyleSheet(QStringLiteral("color: %1").arg(light.name()));
    return button;
}
} // namespace

// The five flags sit side by side as plain bools, so swapped arguments still compile.
// setupControls has to come last, since it uses the graph, the Reset button and the main layout.
VXColorTransformWidget::VXColorTransformWidget(float scale, QWidget *parent, bool showsChannelsCombo,
                                               bool showsLinearLogarithmic, bool showsCurveFreehand,
                                               bool threeChannelMode, bool histogramOnlyMode)
    : QFrame(parent), m_showsChannelsCombo(showsChannelsCombo), m_showsLinearLogarithmic(showsLinearLogarithmic),
      m_showsCurveFreehand(showsCurveFreehand), m_threeChannelMode(threeChannelMode),
      m_histogramOnlyMode(histogramOnlyMode)
{
    setSizePolicy(sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // Created without a parent; adding it to the main layout makes this widget its owner.
    m_graph = new VXGraphWidget(scale);
    m_graph->setThreeChannelMode(threeChannelMode);
    m_graph->setHistogramOnlyMode(histogramOnlyMode);
    connect(m_graph, &VXGraphWidget::colorTransformationChanged, this,
            &VXColorTransformWidget::colorTransformationChanged);
    m_resetButton = new QPushButton(tr("Reset"), this);
    m_resetButton->setVisible(!histogramOnlyMode);
    connect(m_resetButton, &QPushButton::clicked, m_graph, &VXGraphWidget::resetCurrentCurve);
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->addWidget(m_graph);
    setupControls();
}

VXColorTransformation *VXColorTransformWidget::colorTransformation() const
{
    return m_graph->colorTransformation();
}

void VXColorTransformWidget::setIsGrayScale(bool grey)
{
    m_graph->setIsGrayScale(grey);
}

void VXColorTransformWidget::setHasAlpha(bool hasAlpha)
{
    // The list exists only while its row is shown; without it there is nothing to refill.
    if (!m_channelsCombo)
        return;
    // The list is already connected to the graph here, so refilling it returns the selection to
    // Value and tells the graph so.
    m_channelsCombo->clear();
    setChannelsComboItems(hasAlpha);
}

void VXColorTransformWidget::setControlPoints(const QPolygon &points, VXChannelIndex channel)
{
    m_graph->setControlPoints(points, channel);
}

QPolygon VXColorTransformWidget::controlPoints(VXChannelIndex channel) const
{
    return m_graph->controlPoints(channel);
}

QPolygonF VXColorTransformWidget::getCurvePoints(VXChannelIndex channel) const
{
    return m_graph->getCurvePoints(channel);
}

void VXColorTransformWidget::setAllCurvesSettings(const bool *curved, bool regenerate)
{
    m_graph->setAllCurvesSettings(curved, regenerate);
}

void VXColorTransformWidget::getAllCurvesSettings(bool *curved) const
{
    m_graph->getAllCurvesSettings(curved);
}

// Emits true for the chosen button alone, as the exclusive group unticks the other. When the graph
// started the change, the button's toggled signal calls the graph once more; a button that is
// already in the wanted state emits nothing. With the row hidden, the signal has no receiver.
void VXColorTransformWidget::setUsingCurves(bool curved)
{
    if (curved)
        emit setCurvesChecked(true);
    else
        emit setFreehandChecked(true);
}

void VXColorTransformWidget::setUsingLogarithm(bool logarithmic)
{
    if (logarithmic)
        emit setLogarithmicChecked(true);
    else
        emit setLinearChecked(true);
}

void VXColorTransformWidget::setShowsChannelsCombo(bool shows)
{
    // An unchanged flag returns early, because a rebuild throws the buttons away and puts their
    // selection back to the defaults.
    if (shows == m_showsChannelsCombo)
        return;
    m_showsChannelsCombo = shows;
    setupControls();
}

void VXColorTransformWidget::setShowsLinearLogarithmic(bool shows)
{
    if (shows == m_showsLinearLogarithmic)
        return;
    m_showsLinearLogarithmic = shows;
    setupControls();
}

void VXColorTransformWidget::setShowsCurveFreehand(bool shows)
{
    if (shows == m_showsCurveFreehand)
        return;
    m_showsCurveFreehand = shows;
    setupControls();
}

void VXColorTransformWidget::setContinuousUpdate(bool continuous)
{
    m_graph->setContinuousUpdate(continuous);
}

void VXColorTransformWidget::setThreeChannelMode(bool threeChannels)
{
    m_threeChannelMode = threeChannels;
    m_graph->setThreeChannelMode(threeChannels);
}

// Rebuilds the rows from the flags, from top to bottom: channel buttons, Reset, then the grid of
// list and button pairs. It can run any number of times; the graph and the Reset button survive,
// the rest is made anew.
void VXColorTransformWidget::setupControls()
{
    delete m_controls;
    m_controls = nullptr;
    // The list was a child of m_controls and went with it, so the pointer must not outlive that
    // delete.
    m_channelsCombo = nullptr;
    delete m_channelButtons;
    m_channelButtons = nullptr;
    // Taken out so that it can be added again below new channel buttons. On the first call it is
    // not in the layout yet, and this does nothing.
    m_mainLayout->removeWidget(m_resetButton);

    // The layout holds just the graph at this point; the height of each row is added as the row
    // goes in, and the sum caps the panel's height.
    int height = m_mainLayout->sizeHint().height();
    if (m_threeChannelMode) {
        m_channelButtons = new QFrame;
        m_channelButtons->setFrameShape(QFrame::Panel);
        m_channelButtons->setFrameShadow(QFrame::Raised);
        auto *grid = new QGridLayout(m_channelButtons);
        auto *group = new QButtonGroup(m_channelButtons);
        group->setExclusive(true);
        const struct {
            const char *text;
            Qt::GlobalColor colour;
        } channels[] = {{kRedChannelText, Qt::red}, {kGreenChannelText, Qt::green}, {kBlueChannelText, Qt::blue}};
        for (int column = 0; column < 3; ++column) {
            QRadioButton *button = colouredButton(channels[column].text, channels[column].colour, m_channelButtons);
            // Red starts out ticked. The group's buttonClicked signal comes from clicks and not
            // from setChecked, so the graph is not told of this first state.
            button->setChecked(column == 0);
            group->addButton(button);
            grid->addWidget(button, 0, column, Qt::AlignCenter);
        }
        connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), m_graph,
                &VXGraphWidget::setColorModeWithButton);
        m_mainLayout->addWidget(m_channelButtons);
        height += m_channelButtons->sizeHint().height();
    }
    if (!m_histogramOnlyMode) {
        m_mainLayout->addWidget(m_resetButton, 0, Qt::AlignHCenter);
        height += m_resetButton->sizeHint().height();
    }
    if (m_showsChannelsCombo || m_showsCurveFreehand || m_showsLinearLogarithmic) {
        m_controls = new QWidget;
        auto *grid = new QGridLayout(m_controls);
        // Rows close up when one is missing: with all three shown they take 0, 1 and 2, while
        // without the list the curve buttons move up to 0.
        int row = 0;
        if (m_showsChannelsCombo) {
            grid->addWidget(new QLabel(QStringLiteral("Channel"), m_controls), 0, 0, Qt::AlignRight);
            m_channelsCombo = new QComboBox(m_controls);
            grid->addWidget(m_channelsCombo, 0, 1, Qt::AlignLeft);
            // Filled before it is connected, so filling does not call setColorMode. Alpha is
            // listed until setHasAlpha says otherwise.
            setChannelsComboItems(true);
            connect(m_channelsCombo, &QComboBox::currentTextChanged, m_graph, &VXGraphWidget::setColorMode);
            row = 1;
        }
        if (m_showsCurveFreehand)
            addCurvesButtonsToLayout(grid, row++);
        if (m_showsLinearLogarithmic)
            addLogarthmicButtonsToLayout(grid, row);
        m_mainLayout->addWidget(m_controls);
        height += m_controls->sizeHint().height();
    }
    setMaximumHeight(height);
}

void VXColorTransformWidget::setChannelsComboItems(bool withAlpha)
{
    for (const char *name : {kValueChannelText, kRedChannelText, kGreenChannelText, kBlueChannelText})
        m_channelsCombo->addItem(QString::fromLatin1(name));
    if (withAlpha)
        m_channelsCombo->addItem(QString::fromLatin1(kAlphaChannelText));
    m_channelsCombo->setCurrentIndex(0);
}

void VXColorTransformWidget::addCurvesButtonsToLayout(QGridLayout *grid, int row)
{
    // This is m_controls, on which the grid was built. As its children, the buttons and their
    // group are deleted with it, and their connections end there.
    QWidget *owner = grid->parentWidget();
    // Radio buttons with the same parent exclude one another by default. A group of its own for
    // each pair keeps a click on Linear from unticking Curved.
    auto *group = new QButtonGroup(owner);
    auto *freehand = new QRadioButton(QStringLiteral("Freehand"), owner);
    auto *curved = new QRadioButton(QStringLiteral("Curved"), owner);
    curved->setChecked(true);
    group->addButton(freehand);
    group->addButton(curved);
    grid->addWidget(freehand, row, 0, Qt::AlignRight);
    grid->addWidget(curved, row, 1, Qt::AlignLeft);
    // One connection covers both choices: picking Freehand unticks Curved, which arrives as
    // toggled(false).
    connect(curved, &QRadioButton::toggled, m_graph, &VXGraphWidget::setUsingCurves);
    connect(this, &VXColorTransformWidget::setCurvesChecked, curved, &QRadioButton::setChecked);
    connect(this, &VXColorTransformWidget::setFreehandChecked, freehand, &QRadioButton::setChecked);
    // Both ends outlive the buttons, so this connection stays in place over a rebuild. Without
    // UniqueConnection every rebuild would add another, and the slot would run several times for
    // one signal.
    connect(m_graph, &VXGraphWidget::usingCurvesChecked, this, &VXColorTransformWidget::setUsingCurves,
            Qt::UniqueConnection);
}

void VXColorTransformWidget::addLogarthmicButtonsToLayout(QGridLayout *grid, int row)
{
    QWidget *owner = grid->parentWidget();
    auto *group = new QButtonGroup(owner);
    auto *linear = new QRadioButton(QStringLiteral("Linear"), owner);
    auto *logarithmic = new QRadioButton(QStringLiteral("Logarithmic"), owner);
    // Ticked before the connections below are made, so the default does not reach the graph.
    linear->setChecked(true);
    group->addButton(linear);
    group->addButton(logarithmic);
    grid->addWidget(linear, row, 0, Qt::AlignRight);
    grid->addWidget(logarithmic, row, 1, Qt::AlignLeft);
    connect(logarithmic, &QRadioButton::toggled, m_graph, &VXGraphWidget::setLogarithmicDisplay);
    connect(this, &VXColorTransformWidget::setLogarithmicChecked, logarithmic, &QRadioButton::setChecked);
    connect(this, &VXColorTransformWidget::setLinearChecked, linear, &QRadioButton::setChecked);
    connect(m_graph, &VXGraphWidget::usingLogarithmsChecked, this, &VXColorTransformWidget::setUsingLogarithm,
            Qt::UniqueConnection);
}
