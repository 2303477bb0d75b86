/*
 * Builds the fixed-size panel for opening a first image and decides which dragged data counts as
 * an image. A click on the button is only passed on as a signal, and the static check needs no
 * panel, so loading is left to whoever listens or calls.
 */
#include "window/VxDropZone.h"

#include "window/VxWindowResources.h"

#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel *centredLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

VxDropZone::VxDropZone(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("dropZone"));
    setFixedSize(400, 120);
    setStyleSheet(QStringLiteral("background-color: rgb(68,73,77);"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(centredLabel(tr("Drag & Drop an image here to start"), this));
    layout->addWidget(centredLabel(tr("or"), this));
    layout->addSpacing(10);
    auto *browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("browseButton"));
    browse->setText(tr("BROWSE..."));
    browse->setFixedSize(120, 30);
    vxInitWindowResources();
    browse->setStyleSheet(vxPanelStyleSheet(QStringLiteral(":/qss/browseButton.qss")));
    layout->addWidget(browse, 0, Qt::AlignHCenter);
    connect(browse, &QToolButton::clicked, this, &VxDropZone::browseClicked);
}

QString VxDropZone::imageFileOf(const QMimeData *data)
{
    // An empty URL list has to be turned away here, because first() below needs at least one
    // element.
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list")) || data->urls().isEmpty())
        return QString();
    // A URL that is not a local file gives an empty path, hence an empty suffix that matches
    // nothing. Only the name is judged: holiday.old.jpeg yields JPEG and passes without the file
    // being opened.
    const QString path = data->urls().first().toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toUpper();
    qDebug() << "DragEnterEvent: fileExt=" << suffix;
    static const QStringList images{QStringLiteral("JPG"), QStringLiteral("TIF"), QStringLiteral("PNG"),
                                    QStringLiteral("JPEG"), QStringLiteral("TIFF")};
    return images.contains(suffix) ? path : QString();
}
