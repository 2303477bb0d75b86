/*
 * Shows one preset picture with its name on a fixed square and hides it again. setInfo stores and
 * shows the name and restarts the timer, whose timeout is tied to hide() in the constructor;
 * setPixmap only swaps the picture. A preview therefore gets its full delay only when setInfo is
 * called for it.
 */
#include "presets/VXPresetPreviewWidget.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kHideDelayMs = 3000;

} // namespace

// The labels and the timer are children of the widget, so Qt deletes them with it.
VXPresetPreviewWidget::VXPresetPreviewWidget(int side, QWidget *parent, bool infoBelow, bool framed)
    : QFrame(parent)
    , m_picture(new QLabel(this))
    , m_infoLabel(new QLabel(this))
    , m_hideTimer(new QTimer(this))
{
    setFixedWidth(side);
    // Rounded down: a side of 255 gives 229.5, hence a picture of 229 pixels.
    const int pictureSide = int(side * 0.9);
    m_picture->setFixedSize(pictureSide, pictureSide);
    m_picture->setAlignment(Qt::AlignCenter);
    m_infoLabel->setAlignment(Qt::AlignCenter);

    auto *topRow = new QHBoxLayout;
    topRow->addStretch();
    if (!infoBelow) {
        topRow->addWidget(m_infoLabel);
        topRow->addStretch();
    }
    auto *main = new QVBoxLayout;
    if (framed)
        main->setContentsMargins(20, 6, 20, 20);
    else
        main->setContentsMargins(25, 20, 20, 6);
    main->addLayout(topRow);
    main->addWidget(m_picture);
    if (infoBelow) {
        main->addSpacing(4);
        main->addWidget(m_infoLabel);
    }
    main->addStretch();
    setLayout(main);

    setAutoFillBackground(true);
    setFixedSize(side, side);
    setStyleSheet(framed ? QStringLiteral("background-color: #272727;border-color: rgb(190,190,190);"
                                          "border-width: 1px;border-style: double;\t")
                         : QStringLiteral("background-color: #272727;border-color: rgb(190,190,190);"
                                          "border-width: 0px;border-style: solid;\t"));
    // The parent's style sheet reaches its children too; without these two lines a framed preview
    // would draw a border round each label.
    m_infoLabel->setStyleSheet(QStringLiteral("border-width: 0px;"));
    m_picture->setStyleSheet(QStringLiteral("border-width: 0px;"));

    // Read once, here: a later change of the setting affects only widgets made after it. When it
    // is off the timer still runs, but nothing is connected to it.
    if (QSettings().value(QStringLiteral("AUTO_HIDE_PREVIEW"), true).toBool())
        connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void VXPresetPreviewWidget::setInfo(const QString &text)
{
    // The untranslated text is kept, so name() answers the same in every language.
    m_info = text;
    m_infoLabel->setText(QCoreApplication::translate("QObject", text.toUtf8().constData()));
    m_hideTimer->stop();
    m_hideTimer->start(kHideDelayMs);
}

void VXPresetPreviewWidget::setPixmap(const QPixmap &picture)
{
    m_picture->hide();
    m_picture->setPixmap(picture);
    m_picture->show();
}

void VXPresetPreviewWidget::mousePressEvent(QMouseEvent *)
{
    hide();
}

// The pop-up stays as it is while the pointer crosses it.
void VXPresetPreviewWidget::enterEvent(QEvent *)
{
}

void VXPresetPreviewWidget::leaveEvent(QEvent *)
{
}
