#include "window/VxMainWindow.h"

#include "image/MyImageData.h"
#include "presets/VxPresets.h"
#include "window/VxMainWindowShared.h"
#include "window/NavView.h"
#include "window/VxStyledButtons.h"
#include "window/VxWindowTools.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace VxMainWindowShared;

namespace {

const char *const kVersion = "4.2.0";

} // namespace

QString VxMainWindow::titleFor(int editorMode)
{
    QString title = QStringLiteral("%1 v%2").arg(QLatin1String(kProductName), QLatin1String(kVersion));
    if (editorMode == HostMode)
        title += QStringLiteral(" - Photoshop Plugin");
    return title;
}

void VxMainWindow::buildUi()
{
    trace("VQ-MainWindow::setupUI()", "begin");
    resize(1280, 820);
    auto *central = new QWidget(this);

    m_presetsFrame = new QFrame(central);
    m_presetsFrame->setObjectName(QStringLiteral("presetsFrame"));
    m_presetsFrame->setFrameStyle(QFrame::StyledPanel);
    m_presetsFrame->setMinimumHeight(300);
    m_presetsFrame->setMinimumWidth(200);
    m_presetsFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_presetsLayout = new QVBoxLayout(m_presetsFrame);
    m_presetsLayout->setContentsMargins(0, 0, 0, 0);
    m_presetsLayout->addWidget(buildPresetsPanel(m_presetsFrame));

    // Centre column: the header bar over the preview.
    auto *centre = new QFrame(central);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    centreLayout->setAlignment(Qt::AlignLeft);
    centreLayout->addWidget(buildHeaderBar(centre));
    auto *previewFrame = new QFrame(centre);
    previewFrame->setObjectName(QStringLiteral("previewFrame"));
    previewFrame->setFrameStyle(QFrame::StyledPanel);
    auto *previewLayout = new QVBoxLayout(previewFrame);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    QWidget *previewArea = createPreviewArea(previewFrame);
    previewArea->setWhatsThis(tr("The Preview area displays the original and processed preview of the image. The view "
                                 "tabs offer multiple ways to view your image in the Preview area."));
    previewLayout->addWidget(previewArea);
    centreLayout->addWidget(previewFrame, 1);

    m_mainSplitter = new QSplitter(central);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    m_mainSplitter->addWidget(m_presetsFrame);
    m_mainSplitter->addWidget(centre);
    m_mainSplitter->addWidget(buildRightPanel(central));
    m_mainSplitter->setStretchFactor(0, 0);
    m_mainSplitter->setStretchFactor(1, 1);
    m_mainSplitter->setStretchFactor(2, 1);
    // Side panes may be dragged shut; the preview may not.
    m_mainSplitter->setCollapsible(1, false);
    connect(m_mainSplitter, &QSplitter::splitterMoved, this, &VxMainWindow::handleMainSplitter);

    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto *work = new QHBoxLayout;
    work->setSpacing(2);
    work->addWidget(m_mainSplitter);
    outer->addLayout(work, 1);
    outer->addWidget(buildBottomBar(central));
    setCentralWidget(central);
    createActions();
    createMenu();
    m_menuButton->setMenu(m_moreMenu);
    createMainActions();
    createMainMenus();

    setStyleSheet(QStringLiteral("QToolTip{ background-color: rgb(68,73,77);color: rgb(221,221,221);}"));
    if (EditorMode != StandAloneMode) {
        setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                       | Qt::WindowMaximizeButtonHint);
        setHandBackKeys();
    }
    setWindowTitle(titleFor(EditorMode));

    m_resizeTimer = new QTimer(this);
    m_resizeTimer->setSingleShot(true);
    connect(m_resizeTimer, &QTimer::timeout, this, &VxMainWindow::handleResizeTimerEvent);
    m_effectChoiceTimer = new QTimer(this);
    m_effectChoiceTimer->setSingleShot(true);
    connect(m_effectChoiceTimer, &QTimer::timeout, this, &VxMainWindow::handleFilterSelectedFromFETimer);
    trace("VQ-MainWindow::setupUI()", "end");
}

QFrame *VxMainWindow::buildHeaderBar(QWidget *parent)
{
    auto *header = new QFrame(parent);
    header->setObjectName(QStringLiteral("headerBar"));
    header->setFixedHeight(31);
    header->setStyleSheet(QStringLiteral("QFrame#headerBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                         "stop:0 rgb(84, 89, 94), stop:1 rgb(56, 60, 64)); }"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 0, 8, 0);

    m_leftPanelButton = VxStyledButtons::make(header, VxStyledButtons::Thin, QSize(16, 21),
                                              tr("Show/hide left panel"));
    m_leftPanelButton->setObjectName(QStringLiteral("leftPanelButton"));
    m_leftPanelButton->setArrowType(Qt::LeftArrow);
    layout->addWidget(m_leftPanelButton);
    connect(m_leftPanelButton, &QToolButton::clicked, this, &VxMainWindow::moveLeftSplitter);

    auto *splitPair = new QHBoxLayout;
    splitPair->setSpacing(0);
    m_unsplitButton = VxStyledButtons::make(header, VxStyledButtons::Unsplit, QSize(24, 21),
                                            tr("Switch from split screen preview \nback to one screen view."));
    m_splitButton = VxStyledButtons::make(header, VxStyledButtons::Split, QSize(25, 21),
                                          tr("Split the preview to two side-by-side views."));
    m_splitButtons = new QButtonGroup(this);
    for (QToolButton *button : {m_unsplitButton, m_splitButton}) {
        button->setCheckable(true);
        button->installEventFilter(this);
        m_splitButtons->addButton(button, button == m_splitButton ? 1 : 0);
        splitPair->addWidget(button);
    }
    m_unsplitButton->setText(QStringLiteral("\u25AD"));
    m_splitButton->setText(QStringLiteral("\u25EB"));
    m_unsplitButton->setChecked(true);
    layout->addLayout(splitPair);

    // The view pair: ORIGINAL until the first processed preview, then PROCESSED.
    auto *viewPair = new QHBoxLayout;
    viewPair->setSpacing(0);
    viewPair->setAlignment(Qt::AlignLeft);
    QFont viewFont = QApplication::font();
    viewFont.setPointSizeF(qRound(viewFont.pointSizeF()) + 0.5);
    m_originalButton = new QToolButton(header);
    m_originalButton->setText(tr("ORIGINAL"));
    m_originalButton->setToolTip(tr("(2) Click to view Processed image."));
    m_originalButton->setWhatsThis(tr("Displays the original image"));
    m_originalButton->setShortcut(QKeySequence(tr("Ctrl+2")));
    m_processedButton = new QToolButton(header);
    m_processedButton->setObjectName(QStringLiteral("processedButton"));
    m_processedButton->setText(tr("PROCESSED"));
    m_processedButton->setToolTip(tr("(1) Click to view the Original image. \nHint: You may also use Spacebar or "
                                     "Click-and-Hold anywhere on the image"));
    m_processedButton->setWhatsThis(tr("Displays the preview of the processed images"));
    m_processedButton->setShortcut(QKeySequence(tr("Ctrl+1")));
    m_processedButton->hide();
    m_viewButtons = new QButtonGroup(this);
    for (QToolButton *button : {m_originalButton, m_processedButton}) {
        // At least the layout's width, wider when the font needs it: the whole text shows.
        button->setFixedHeight(21);
        button->setMinimumWidth(80);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setFont(viewFont);
        button->installEventFilter(this);
        m_viewButtons->addButton(button, button == m_processedButton ? ProcessedView : OriginalView);
        viewPair->addWidget(button);
    }
    viewPair->addStretch();
    layout->addLayout(viewPair);
    connect(m_viewButtons, &QButtonGroup::idPressed, this, &VxMainWindow::previewButtonPressed);
    connect(m_splitButtons, &QButtonGroup::idClicked, this, &VxMainWindow::doSplitView);

    layout->addStretch();
    createZoomButtons();
    layout->addLayout(m_zoomLayout);
    m_backgroundButton = VxStyledButtons::make(header, VxStyledButtons::Tool, QSize(20, 20),
                                               tr("Change preview background color"));
    m_backgroundButton->setText(QStringLiteral("\u25D0"));
    layout->addWidget(m_backgroundButton);
    connect(m_backgroundButton, &QToolButton::clicked, this, &VxMainWindow::changePhotoBG);
    m_rightPanelButton = VxStyledButtons::make(header, VxStyledButtons::Thin, QSize(16, 21),
                                               tr("Show/hide right panel"));
    m_rightPanelButton->setObjectName(QStringLiteral("rightPanelButton"));
    m_rightPanelButton->setArrowType(Qt::RightArrow);
    layout->addWidget(m_rightPanelButton);
    connect(m_rightPanelButton, &QToolButton::clicked, this, &VxMainWindow::moveRightSplitter);
    return header;
}

QFrame *VxMainWindow::buildBottomBar(QWidget *parent)
{
    auto *bar = new QFrame(parent);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setFrameStyle(QFrame::StyledPanel);
    bar->setMinimumWidth(640);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(12, 3, 12, 3);

    m_menuButton = VxStyledButtons::make(bar, VxStyledButtons::Ok, QSize(118, 28), tr("More options"));
    m_menuButton->setObjectName(QStringLiteral("menuButton"));
    m_menuButton->setText(tr("MENU") + QStringLiteral("..."));
    m_menuButton->setShortcut(QKeySequence(tr("O")));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_okButton = VxStyledButtons::make(bar, VxStyledButtons::Ok, QSize(118, 28), QString());
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton = VxStyledButtons::make(bar, VxStyledButtons::Ok, QSize(118, 28), QString());
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // The stand-alone window saves and quits; the others hand back.
    m_okButton->setText(tr("SAVE AS"));
    m_okButton->setToolTip(tr("(Ctrl-S) Save the result to an image file."));
    m_okButton->setShortcut(QKeySequence(tr("Ctrl+S")));
    m_cancelButton->setText(tr("EXIT"));
    m_cancelButton->setToolTip(tr("(Ctrl-Q) Quit the application."));
    for (QToolButton *button : {m_menuButton, m_okButton, m_cancelButton}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->installEventFilter(this);
    }

    m_progressBar = new QProgressBar(bar);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setMinimumWidth(200);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    // Stops the run under way; the only control that works during a run.
    m_stopRunButton = VxStyledButtons::make(bar, VxStyledButtons::Tool, QSize(20, 20), tr("(Esc) Stop processing"));
    m_stopRunButton->setObjectName(QStringLiteral("stopRunButton"));
    m_stopRunButton->setText(QStringLiteral("\u2715"));
    m_stopRunButton->hide();
    m_statusLabel = new QLabel(bar);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));

    layout->addWidget(m_menuButton);
    layout->addStretch();
    layout->addWidget(m_progressBar);
    layout->addWidget(m_stopRunButton);
    layout->addWidget(m_statusLabel);
    layout->addStretch();
    layout->addWidget(m_cancelButton);
    layout->addWidget(m_okButton);

    connect(m_okButton, &QToolButton::clicked, this, &VxMainWindow::okClicked);
    connect(m_cancelButton, &QToolButton::clicked, this, &VxMainWindow::cancelClicked);
    connect(m_stopRunButton, &QToolButton::clicked, this, &VxMainWindow::stopRun);
    return bar;
}

void VxMainWindow::setHandBackKeys()
{
    m_okButton->setText(tr("OK"));
    m_okButton->setToolTip(tr("(Ctrl-Enter) Close Orvane plug-in and apply the result."));
    m_okButton->setShortcut(QKeySequence(tr("Ctrl+Return")));
    m_cancelButton->setText(tr("CANCEL"));
    m_cancelButton->setToolTip(tr("(Esc) Cancel Orvane plug-in and do not save changes."));
    m_cancelButton->setShortcut(QKeySequence(tr("Esc")));
}

QFrame *VxMainWindow::buildRightPanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("rightPanel"));
    panel->setFrameStyle(QFrame::StyledPanel);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    panel->setMaximumWidth(262);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    m_navigatorLayout = new QVBoxLayout;
    m_navigatorLayout->setContentsMargins(0, 0, 0, 0);
    m_navigatorLayout->setSpacing(0);
    m_navigatorLayout->addWidget(createNavigator(panel));
    layout->addLayout(m_navigatorLayout);

    m_parameterScrollArea = new QScrollArea(panel);
    m_parameterScrollArea->setObjectName(QStringLiteral("parameterScrollArea"));
    m_parameterScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_parameterScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_parameterScrollArea->setWidgetResizable(true);
    m_parameterScrollArea->setAlignment(Qt::AlignTop);
    m_parameterScrollArea->setWhatsThis(
        tr("Displays the parameter controls that users can use to adjust the various effects."));
    m_parameterFrame = new QFrame(m_parameterScrollArea);
    m_parameterFrame->setObjectName(QStringLiteral("parameterFrame"));
    m_parameterFrame->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_parameterScrollArea->setWidget(m_parameterFrame);
    layout->addWidget(m_parameterScrollArea, 1);

    auto *toolRowLayout = new QHBoxLayout;
    toolRowLayout->setContentsMargins(0, 0, 0, 0);
    toolRowLayout->addWidget(buildToolRow(panel));
    layout->addLayout(toolRowLayout);
    return panel;
}

QFrame *VxMainWindow::buildToolRow(QWidget *parent)
{
    auto *row = new QFrame(parent);
    row->setObjectName(QStringLiteral("toolRow"));
    row->setFixedSize(265, 31);
    row->setStyleSheet(QStringLiteral("QFrame#toolRow { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                      "stop:0 rgb(84, 89, 94), stop:1 rgb(56, 60, 64)); }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 3, 12, 3);

    m_resetButton = VxStyledButtons::make(row, VxStyledButtons::Tab, QSize(73, 22),
                                          tr("Reset all parameters of all effects."));
    m_resetButton->setText(tr("RESET"));
    m_resetButton->setShortcut(QKeySequence(tr("Ctrl+Shift+R")));
    m_randomButton = VxStyledButtons::make(row, VxStyledButtons::Tool, QSize(22, 22),
                                           tr("Apply randomly generated parameters to the image."));
    m_randomButton->setIcon(VxStyledButtons::diceIcon());
    m_randomButton->setIconSize(QSize(15, 15));
    m_applyButton = VxStyledButtons::make(row, VxStyledButtons::Tab, QSize(73, 22),
                                          tr("(Ctrl-Alt-A) Permanently apply the effect to your image"));
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    m_applyButton->setText(tr("APPLY"));
    m_applyButton->setShortcut(QKeySequence(tr("Ctrl+Alt+A")));
    m_undoButton = VxStyledButtons::make(row, VxStyledButtons::Tool, QSize(22, 22), tr("(Ctrl-Z) Undo"));
    m_undoButton->setIcon(QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0027_ic_action_goleft.png")));
    m_undoButton->setIconSize(QSize(15, 15));
    m_undoButton->setShortcut(QKeySequence(tr("Ctrl+Z")));
    m_undoButton->setAutoRaise(true);
    m_redoButton = VxStyledButtons::make(row, VxStyledButtons::Tool, QSize(22, 22), tr("(Ctrl-Shift-Z) Redo"));
    m_redoButton->setIcon(QIcon(QStringLiteral(":/images/icons/187Icons/BWIcons187_0000s_0026_ic_action_goright.png")));
    m_redoButton->setIconSize(QSize(15, 15));
    m_redoButton->setShortcut(QKeySequence(tr("Ctrl+Shift+Z")));
    m_redoButton->setAutoRaise(true);

    layout->addWidget(m_undoButton);
    layout->addWidget(m_redoButton);
    layout->addStretch();
    layout->addStretch();
    layout->addWidget(m_randomButton);
    layout->addWidget(m_applyButton);
    layout->addWidget(m_resetButton);
    connect(m_applyButton, &QToolButton::clicked, this, &VxMainWindow::doApplyEffect);
    connect(m_undoButton, &QToolButton::clicked, m_tools.get(), &VxWindowTools::undo);
    connect(m_redoButton, &QToolButton::clicked, m_tools.get(), &VxWindowTools::redo);
    connect(m_resetButton, &QToolButton::clicked, this, &VxMainWindow::doResetAll);
    connect(m_randomButton, &QToolButton::clicked, this, &VxMainWindow::doRandParams);
    return row;
}

void VxMainWindow::setEnableGUI(bool enable)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_presetsFrame, m_okButton, m_leftPanelButton, m_rightPanelButton, m_originalButton,
             m_processedButton, m_resetButton, m_parameterScrollArea, m_unsplitButton, m_splitButton,
             m_backgroundButton})
        widget->setEnabled(enable);
    for (int handle : {1, 2}) {
        if (QSplitterHandle *splitterHandle = m_mainSplitter->handle(handle))
            splitterHandle->setEnabled(enable);
    }
}

void VxMainWindow::remakeParameterPanel()
{
    delete m_effectPanelFrame;
    delete m_parameterLayout;
    m_parameterLayout = new QVBoxLayout;
    m_parameterLayout->setContentsMargins(0, 0, 0, 0);
    m_parameterLayout->setSpacing(0);
    m_parameterLayout->setAlignment(Qt::AlignTop);
    m_effectPanelFrame = new QFrame(m_parameterFrame);
    m_effectPanelFrame->setFrameStyle(QFrame::StyledPanel);
    m_parameterLayout->addWidget(m_effectPanelFrame);
    m_parameterFrame->setLayout(m_parameterLayout);
}

void VxMainWindow::updateStatusTip(const QString &text, bool show)
{
    QFont font;
    font.setPointSize(12);
    font.setItalic(true);
    m_statusLabel->setFont(font);
    m_statusLabel->setText(text);
    if (show)
        m_statusLabel->show();
}

void VxMainWindow::showUserInfo(QString text)
{
    updateStatusTip(text, true);
}
