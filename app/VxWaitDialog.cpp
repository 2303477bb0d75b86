/*
 * Builds a small fixed-size, window-modal box with one centred text in light grey on black. The
 * constructor nests the label in a frame and the frame in the dialog, so setMessage only has to
 * swap the label's text.
 */
#include "app/VxWaitDialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

VxWaitDialog::VxWaitDialog()
    : QDialog(nullptr)
{
    m_frame = new QFrame(this);
    auto *frameLayout = new QHBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_messageLabel = new QLabel(tr("Processing... Please Wait !"), m_frame);
    m_messageLabel->setFixedSize(225, 60);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_messageLabel->font();
    font.setPointSize(11);
    m_messageLabel->setFont(font);
    frameLayout->addWidget(m_messageLabel);

    m_layout = new QHBoxLayout(this);
    m_layout->setAlignment(Qt::AlignCenter);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_frame);

    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Window, Qt::black);
    colours.setColor(QPalette::All, QPalette::WindowText, QColor(200, 200, 200));
    setPalette(colours);
    setAutoFillBackground(true);

    setWindowModality(Qt::WindowModal);
    // Neither the label nor the dialog grows with its text, so a message too long for 225 x 60 is
    // cut off.
    setFixedSize(240, 80);
}

void VxWaitDialog::setMessage(QString message)
{
    m_messageLabel->setText(message);
}
