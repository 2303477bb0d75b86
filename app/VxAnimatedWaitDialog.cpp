/*
 * Shows a busy animation beside a message line, ready to run as soon as the dialog is built. The
 * constructor creates the movie, a hidden slider and two labels, then starts the movie. From then
 * on each new frame reaches paintNewFrame(), which moves the slider, and a slider change reaches
 * goToFrame(), which moves the movie. The two stay in step because a jump happens only when their
 * frame numbers differ.
 */
#include "app/VxAnimatedWaitDialog.h"

#include "app/VxServicesResources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QSlider>

VxAnimatedWaitDialog::VxAnimatedWaitDialog()
    : QDialog(nullptr)
{
    vxInitServicesResources();
    m_movie = new QMovie(QStringLiteral(":/images/Load.gif"), QByteArray(), this);
    m_movie->setCacheMode(QMovie::CacheAll);
    // The speed is a percentage: a frame meant to stay 90 ms stays about 60 ms.
    m_movie->setSpeed(150);
    connect(m_movie, &QMovie::frameChanged, this, &VxAnimatedWaitDialog::paintNewFrame);

    // Kept in step with the movie so a frame can be picked; never shown.
    m_frameSlider = new QSlider(Qt::Horizontal, this);
    m_frameSlider->setTickPosition(QSlider::TicksBelow);
    m_frameSlider->setTickInterval(10);
    connect(m_frameSlider, &QSlider::valueChanged, this, &VxAnimatedWaitDialog::goToFrame);
    m_frameSlider->hide();

    m_messageLabel = new QLabel(tr("Processing... Please Wait !"), this);
    m_messageLabel->setFixedSize(240, 55);
    m_messageLabel->setIndent(10);
    QFont font = m_messageLabel->font();
    font.setPointSize(11);
    m_messageLabel->setFont(font);

    m_movieLabel = new QLabel(this);
    m_movieLabel->setFixedSize(60, 60);
    m_movieLabel->setAlignment(Qt::AlignCenter);
    m_movieLabel->setMovie(m_movie);
    m_movieLabel->setAutoFillBackground(true);

    m_layout = new QHBoxLayout(this);
    m_layout->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(m_movieLabel);
    m_layout->addWidget(m_frameSlider);
    m_layout->addWidget(m_messageLabel);

    QPalette colours = palette();
    colours.setColor(QPalette::All, QPalette::Window, QColor(50, 50, 50));
    colours.setColor(QPalette::All, QPalette::WindowText, QColor(200, 200, 200));
    setPalette(colours);
    setAutoFillBackground(true);

    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::FramelessWindowHint);
    setFixedSize(400, 100);

    m_movie->start();
    paintNewFrame(0);
}

void VxAnimatedWaitDialog::setMessage(QString message)
{
    m_messageLabel->setText(message);
}

QString VxAnimatedWaitDialog::message() const
{
    return m_messageLabel->text();
}

// The argument is ignored and the frame number is read from the movie, so the constructor can pass
// 0 whatever frame the movie is at.
void VxAnimatedWaitDialog::paintNewFrame(int)
{
    const int frame = m_movie->currentFrameNumber();
    if (frame < 0) {
        m_frameSlider->setMaximum(0);
    } else {
        // The range has to grow before the value is set, since a slider clamps to its maximum.
        // With 12 frames the maximum is 11; while the count is still 0, unknown, it follows the
        // highest frame seen.
        const int count = m_movie->frameCount();
        if (count > 0)
            m_frameSlider->setMaximum(count - 1);
        else if (frame > m_frameSlider->maximum())
            m_frameSlider->setMaximum(frame);
        m_frameSlider->setValue(frame);
    }
    m_frameSlider->setEnabled(frame >= 0);
}

void VxAnimatedWaitDialog::goToFrame(int frame)
{
    // Without this test the slider and the movie would feed each other.
    if (frame != m_movie->currentFrameNumber())
        m_movie->jumpToFrame(frame);
}
