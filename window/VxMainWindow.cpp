#include "window/VxMainWindow.h"

#include "app/VxTrace.h"
#include "image/MyImageData.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <climits>
#include <cstdio>

namespace {
const char *const kProductName = "Orvane Facetra 4";
const char *const kGeometryKey = "MAINWINDOW_GEOMETRY";
const int kStandAloneCheckMs = 1000;
const int kCloseAfterSaveMs = 1000;
} // namespace

VxMainWindow::VxMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , m_piParam(piParamDefaults())
{
    buildUi();
    connect(this, &VxMainWindow::editorModeChanged, this, &VxMainWindow::onEditorModeChanged);
    QTimer::singleShot(kStandAloneCheckMs, this, &VxMainWindow::exitStandAlone);
}

VxMainWindow::VxMainWindow(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes,
                           int width, int height, int sampleMode, const piParam *params, bool noWindow,
                           QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , EditorMode(HostMode)
    , m_piParam(params ? *params : piParamDefaults())
    , m_noWindow(noWindow)
{
    buildUi();
    connect(this, &VxMainWindow::editorModeChanged, this, &VxMainWindow::onEditorModeChanged);
    setImageData(std::make_unique<MyImageData>(plane0, plane1, plane2, rowBytes, width, height, sampleMode));
    onEditorModeChanged(HostMode);
}

VxMainWindow::~VxMainWindow() = default;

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

    // The photograph, fitted into the view.
    auto *viewFrame = new QFrame(central);
    viewFrame->setObjectName(QStringLiteral("previewFrame"));
    auto *viewStack = new QStackedLayout(viewFrame);
    viewStack->setStackingMode(QStackedLayout::StackAll);
    m_view = new QGraphicsView(viewFrame);
    m_view->setObjectName(QStringLiteral("previewView"));
    m_view->setScene(new QGraphicsScene(m_view));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setRenderHint(QPainter::SmoothPixmapTransform);
    m_view->setBackgroundBrush(QColor(30, 30, 30));
    m_pixmapItem = m_view->scene()->addPixmap(QPixmap());
    m_pixmapItem->setTransformationMode(Qt::SmoothTransformation);
    m_placeholder = new QLabel(tr("No image"), viewFrame);
    m_placeholder->setObjectName(QStringLiteral("previewPlaceholder"));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    viewStack->addWidget(m_placeholder);
    viewStack->addWidget(m_view);
    body->addWidget(viewFrame, 1);

    // Side panel: what is open.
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

    auto *imageBox = new QGroupBox(tr("Image"), side);
    auto *imageLayout = new QVBoxLayout(imageBox);
    m_sizeLabel = new QLabel(imageBox);
    m_depthLabel = new QLabel(imageBox);
    m_sourceLabel = new QLabel(imageBox);
    m_sourceLabel->setWordWrap(true);
    imageLayout->addWidget(m_sizeLabel);
    imageLayout->addWidget(m_depthLabel);
    imageLayout->addWidget(m_sourceLabel);
    sideLayout->addWidget(imageBox);
    sideLayout->addStretch(1);
    body->addWidget(side);
    outer->addLayout(body, 1);

    // Bottom bar: progress, Cancel and OK.
    auto *bottom = new QHBoxLayout;
    m_progressBar = new QProgressBar(central);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(8);
    m_progressBar->hide();
    bottom->addWidget(m_progressBar, 1);
    bottom->addStretch(0);
    m_cancelButton = new QPushButton(tr("Cancel"), central);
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

    const QByteArray geometry = QSettings().value(QLatin1String(kGeometryKey)).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    showImage();
}

void VxMainWindow::setImageData(std::unique_ptr<MyImageData> data)
{
    m_imageData = std::move(data);
    showImage();
}

void VxMainWindow::showImage()
{
    const bool loaded = m_imageData && m_imageData->isValid();
    m_pixmapItem->setPixmap(loaded ? QPixmap::fromImage(m_imageData->previewImage()) : QPixmap());
    m_view->scene()->setSceneRect(m_pixmapItem->boundingRect());
    m_placeholder->setVisible(!loaded);
    m_okButton->setEnabled(loaded);
    if (loaded) {
        m_sizeLabel->setText(tr("%1 x %2 pixels").arg(m_imageData->width()).arg(m_imageData->height()));
        m_depthLabel->setText(m_imageData->is16Bit() ? tr("16 bits per channel") : tr("8 bits per channel"));
        m_sourceLabel->setText(m_imageData->filePath().isEmpty() ? tr("From the host application")
                                                                : QFileInfo(m_imageData->filePath()).fileName());
    } else {
        m_sizeLabel->setText(tr("No image open"));
        m_depthLabel->clear();
        m_sourceLabel->clear();
    }
    fitImage();
}

void VxMainWindow::fitImage()
{
    const QRectF bounds = m_pixmapItem->boundingRect();
    if (bounds.isEmpty())
        return;
    const QSize viewport = m_view->viewport()->size();
    // Fit large pictures into the view; never enlarge small ones.
    if (bounds.width() > viewport.width() || bounds.height() > viewport.height())
        m_view->fitInView(m_pixmapItem, Qt::KeepAspectRatio);
    else
        m_view->resetTransform();
    m_view->centerOn(m_pixmapItem);
}

void VxMainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    fitImage();
}

void VxMainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    fitImage();
}

void VxMainWindow::exitStandAlone()
{
    if (EditorMode != StandAloneMode)
        return;
    const QString title = QString::fromLatin1(kProductName);
    QMessageBox box(QMessageBox::Critical, title,
                    tr("%1 is not a stand-alone application.\nPlease invoke it through Photoshop or Lightroom.")
                        .arg(title),
                    QMessageBox::Ok, this);
    box.exec();
    close();
}

void VxMainWindow::onEditorModeChanged(int mode)
{
    if (mode == HostMode) {
        m_okButton->setText(tr("OK"));
        m_cancelButton->setText(tr("Cancel"));
    } else if (mode == ExternalEditorMode) {
        m_okButton->setText(tr("Save"));
        m_cancelButton->setText(tr("Close"));
        setAcceptDrops(false);
    }
}

bool VxMainWindow::openImage(const QString &path)
{
    QString file = path;
    for (;;) {
        QString error;
        std::unique_ptr<MyImageData> data = MyImageData::fromFile(file, &error);
        if (data) {
            setImageData(std::move(data));
            emit imageLoaded(true);
            m_ready = true;
            return true;
        }
        std::fprintf(stderr, "Could not read %s: %s\n", file.toLocal8Bit().constData(),
                     error.toLocal8Bit().constData());
        const auto answer = QMessageBox::warning(
            this, QString::fromLatin1(kProductName),
            tr("The image %1 could not be opened.\n%2\n\nWould you like to open another image?")
                .arg(QFileInfo(file).fileName(), error),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            break;
        file = QFileDialog::getOpenFileName(this, tr("Open Image File"), QFileInfo(file).absolutePath(),
                                            tr("Images (*.jpg *.jpeg *.tif *.tiff *.png)"));
        if (file.isEmpty())
            break;
    }
    emit imageLoaded(false);
    return false;
}

bool VxMainWindow::doPreProcessing(int mode)
{
    if (!m_imageData || !m_imageData->isValid()) {
        errorCode = 1;
        close();
        return false;
    }
    if (gVxTrace_p)
        gVxTrace_p->put("VQ-MainWindow::doPreProcessing()", mode);
    if (mode == 1)
        showImage();
    m_ready = true;
    return true;
}

void VxMainWindow::finishHostRun()
{
    bool done = m_applied;
    if (!done && m_imageData)
        done = m_imageData->applyFinal();
    if (done) {
        m_applied = true;
        errorCode = 0;
    } else {
        if (gVxTrace_p)
            gVxTrace_p->reportError(2008, QStringLiteral("Image Proc Error"), QString());
        errorCode = -1;
    }
    if (gVxTrace_p)
        gVxTrace_p->put("VQ-MainWindow::okClicked()", errorCode);
    emit windowClosed(true);
    close();
}

void VxMainWindow::okClicked()
{
    switch (EditorMode) {
    case HostMode:
        finishHostRun();
        break;
    case ExternalEditorMode:
        writeBackFile();
        break;
    default:
        saveAs();
        break;
    }
}

void VxMainWindow::okForGlimmora()
{
    finishHostRun();
}

void VxMainWindow::cancelClicked()
{
    errorCode = 1;
    emit windowClosed(false);
    close();
}

void VxMainWindow::writeBackFile()
{
    if (!m_imageData)
        return;
    QString error;
    if (!m_imageData->applyFinal() || !m_imageData->saveToFile(m_imageData->filePath(), &error)) {
        std::fprintf(stderr, "Could not write %s: %s\n", m_imageData->filePath().toLocal8Bit().constData(),
                     error.toLocal8Bit().constData());
        QMessageBox::warning(this, QString::fromLatin1(kProductName),
                             tr("The image could not be saved.\n%1").arg(error));
        return;
    }
    emit windowClosed(true);
    QTimer::singleShot(kCloseAfterSaveMs, this, &QWidget::close);
}

void VxMainWindow::saveAs()
{
    if (!m_imageData)
        return;
    const QString name = QFileDialog::getSaveFileName(this, tr("Save Image to File"), m_imageData->filePath(),
                                                      tr("JPEG (*.jpg);; TIFF (*.tif);; PNG (*.png)"));
    if (name.isEmpty())
        return;
    QString error;
    if (!m_imageData->applyFinal() || !m_imageData->saveToFile(name, &error))
        QMessageBox::warning(this, QString::fromLatin1(kProductName),
                             tr("The image could not be saved.\n%1").arg(error));
}

void VxMainWindow::closeEvent(QCloseEvent *event)
{
    QSettings().setValue(QLatin1String(kGeometryKey), saveGeometry());
    QMainWindow::closeEvent(event);
}

void VxMainWindow::doProgressProc(long done, long total)
{
    if (m_noWindow)
        return;
    if (!m_progressRunning) {
        m_progressRunning = true;
        m_progressBar->setRange(0, int(qBound(1L, total, long(INT_MAX))));
        m_progressBar->show();
    }
    m_progressBar->setValue(int(qBound(0L, done, long(INT_MAX))));
    if (m_ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (done >= total) {
        m_progressBar->hide();
        m_progressRunning = false;
    }
}

bool VxMainWindow::doProgressDlgProc(long done, long total, bool close)
{
    if (!m_progressDialog) {
        m_progressDialog = new QProgressDialog(tr("The plug-in is analyzing the image ..."), tr("Cancel"), 0,
                                               int(qBound(1L, total, long(INT_MAX))), this);
        m_progressDialog->setWindowTitle(tr("Orvane Plug-in Pre-processing"));
        m_progressDialog->setWindowModality(Qt::WindowModal);
        m_progressDialog->setFixedWidth(480);
        m_progressDialog->setMinimumDuration(0);
    }
    if (m_progressDialog->wasCanceled()) {
        delete m_progressDialog;
        m_progressDialog = nullptr;
        return false;
    }
    m_progressDialog->setValue(int(qBound(0L, done, long(INT_MAX))));
    if (close && done >= total) {
        delete m_progressDialog;
        m_progressDialog = nullptr;
    }
    return true;
}

void VxMainWindow::readPreset(QString xml)
{
    QXmlStreamReader reader(xml);
    reader.readNext();
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name().startsWith(QLatin1String("OrvaneFacetra"))) {
            const QString version = reader.attributes().value(QLatin1String("Version")).toString();
            const int major = !version.isEmpty() && version.at(0).isDigit() ? version.at(0).digitValue() : 0;
            if (major <= 0)
                return;
            readPresetElement(reader, major, 0);
        } else {
            reader.readNext();
        }
    }
}

int VxMainWindow::readPresetElement(QXmlStreamReader &reader, int majorVersion, int)
{
    int count = 0;
    for (;;) {
        reader.readNext();
        if (reader.atEnd())
            break;
        if (!reader.isStartElement())
            continue;
        if (majorVersion >= 2)
            readPresetElements(reader);
        ++count;
    }
    return count;
}

void VxMainWindow::readPresetElements(QXmlStreamReader &reader)
{
    if (reader.isEndElement())
        return;
    while (!reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == QLatin1String("Parameters")) {
            readParameters(reader.attributes());
            reader.readNext();
        }
        reader.readNext();
        if (reader.isEndElement())
            return;
    }
}

void VxMainWindow::readParameters(QXmlStreamAttributes attributes)
{
    const QString groupKey = QStringLiteral("PARAM_GROUP");
    QMap<QString, QString> parameters;
    for (const QXmlStreamAttribute &attribute : attributes) {
        const QString name = attribute.name().toString();
        if (name == groupKey)
            continue;
        parameters.insert(QString(name).replace(QLatin1Char('_'), QLatin1Char(' ')), attribute.value().toString());
    }
    m_presetMap.insert(attributes.value(groupKey).toString(), parameters);
}

void VxMainWindow::setDefaultParams()
{
    // The record keeps the host's values until the product profile maps the
    // preset's groups into it.
    m_noWindow = true;
}
