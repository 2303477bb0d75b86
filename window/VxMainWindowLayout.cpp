#include "window/VxMainWindow.h"

#include "image/MyImageData.h"
#include "window/VxMainWindowShared.h"
#include "window/VxPreviewView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

using namespace VxMainWindowShared;

namespace {

const int kResizeRunMs = 300;
const int kUnattendedPreviewSide = 256;

} // namespace

void VxMainWindow::buildUi()
{
    setWindowTitle(QString::fromLatin1(kProductName));
    setObjectName(QStringLiteral("VxMainWindow"));
    resize(1280, 820);

    auto *central = new QWidget(this);
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(10, 10, 10, 10);
    outer->setSpacing(10);
    auto *body = new QHBoxLayout;
    body->setSpacing(10);
    m_view = new VxPreviewView(central);
    body->addWidget(m_view, 1);

    // Right panel: the effect, its parameters and the image.
    auto *side = new QFrame(central);
    side->setObjectName(QStringLiteral("sidePanel"));
    side->setFixedWidth(300);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(14, 14, 14, 14);
    sideLayout->setSpacing(12);
    auto *title = new QLabel(QString::fromLatin1(kProductName), side);
    title->setObjectName(QStringLiteral("productTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    title->setFont(titleFont);
    sideLayout->addWidget(title);
    m_effectLabel = new QLabel(side);
    m_effectLabel->setObjectName(QStringLiteral("effectName"));
    m_effectLabel->setWordWrap(true);
    sideLayout->addWidget(m_effectLabel);
    auto *scroll = new QScrollArea(side);
    scroll->setObjectName(QStringLiteral("parameterScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_parameterFrame = new QFrame(scroll);
    m_parameterFrame->setObjectName(QStringLiteral("parameterFrame"));
    scroll->setWidget(m_parameterFrame);
    sideLayout->addWidget(scroll, 1);
    m_imageLabel = new QLabel(side);
    m_imageLabel->setWordWrap(true);
    sideLayout->addWidget(m_imageLabel);
    body->addWidget(side);
    outer->addLayout(body, 1);

    // Bottom bar: original/processed, progress and status, Cancel and OK.
    auto *bottom = new QHBoxLayout;
    m_originalButton = new QPushButton(tr("ORIGINAL"), central);
    m_processedButton = new QPushButton(tr("PROCESSED"), central);
    m_originalButton->setToolTip(tr("Shows the original image. Click to show the processed preview."));
    m_processedButton->setToolTip(tr("Shows the processed preview. Click to show the original image."));
    m_processedButton->hide();
    m_originalButton->setMinimumWidth(120);
    m_processedButton->setMinimumWidth(120);
    bottom->addWidget(m_originalButton);
    bottom->addWidget(m_processedButton);
    m_progressBar = new QProgressBar(central);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(8);
    m_progressBar->hide();
    bottom->addWidget(m_progressBar, 1);
    m_statusLabel = new QLabel(central);
    m_statusLabel->hide();
    bottom->addWidget(m_statusLabel, 1);
    bottom->addStretch(1);
    m_cancelButton = new QPushButton(tr("CANCEL"), central);
    m_okButton = new QPushButton(tr("OK"), central);
    m_cancelButton->setMinimumWidth(100);
    m_okButton->setMinimumWidth(100);
    m_okButton->setDefault(true);
    bottom->addWidget(m_cancelButton);
    bottom->addWidget(m_okButton);
    outer->addLayout(bottom);
    setCentralWidget(central);

    connect(m_okButton, &QPushButton::clicked, this, &VxMainWindow::okClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &VxMainWindow::cancelClicked);
    connect(m_originalButton, &QPushButton::clicked, this, &VxMainWindow::toggleOriginal);
    connect(m_processedButton, &QPushButton::clicked, this, &VxMainWindow::toggleOriginal);
    m_resizeTimer = new QTimer(this);
    m_resizeTimer->setSingleShot(true);
    connect(m_resizeTimer, &QTimer::timeout, this, &VxMainWindow::handleResizeTimerEvent);

    const QByteArray geometry = QSettings().value(QLatin1String(kGeometryKey)).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    copyInstalledPresets();
    updateImageInfo();
}

void VxMainWindow::updateImageInfo()
{
    const bool loaded = m_imageData && m_imageData->isValid();
    m_okButton->setEnabled(loaded);
    m_imageLabel->setText(loaded ? tr("%1 x %2 pixels, %3 bits per channel")
                                       .arg(m_width)
                                       .arg(m_height)
                                       .arg(m_sampleMode == MyImageData::Sample16 ? 16 : 8)
                                 : tr("No image open"));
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

void VxMainWindow::updateView(QRect &rect)
{
    if (m_viewMode == ProcessedView)
        m_view->updateView(rect);
}

void VxMainWindow::updateCanvasView(const QRect &imageRect, QImage *image)
{
    // The view shows the whole view image, which the document has just written.
    Q_UNUSED(image)
    if (m_viewMode == ProcessedView)
        m_view->updateView(imageRect);
}

void VxMainWindow::showViewMode(int mode)
{
    m_viewMode = mode;
    const bool processed = mode == ProcessedView && m_imageData && m_imageData->processedImage();
    m_view->setImage(processed ? m_viewImage.get() : (m_imageData ? m_imageData->fullImage() : nullptr));
    m_originalButton->setVisible(!processed);
    m_processedButton->setVisible(processed);
}

void VxMainWindow::toggleOriginal()
{
    showViewMode(m_viewMode == ProcessedView ? OriginalView : ProcessedView);
}

void VxMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_ready)
        m_resizeTimer->start(kResizeRunMs);
}

int VxMainWindow::previewDecimation() const
{
    // Nobody sees the preview of a run without a window: a small one will do.
    if (m_noWindow)
        return VxPreviewView::fitDecimation(QSize(m_width, m_height),
                                            QSize(kUnattendedPreviewSide, kUnattendedPreviewSide));
    return m_view->fitDecimation();
}
