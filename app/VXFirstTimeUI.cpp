/*
 * Shows a slideshow dialog whose current position, m_slide, decides the picture, the counter text
 * and which buttons can be used. handleNext and handlePrev check the range, move through
 * setSplashPixmap, which redraws through showSlide, and then adjust the buttons. Mouse presses are
 * sorted into three bands, and openOnLastSlide lets them open a page only at the end of the show.
 * The check box writes its setting as soon as it changes, so closing the dialog has nothing left
 * to save.
 */
#include "app/VXFirstTimeUI.h"

#include "app/VXVendor.h"
#include "app/VxCheckBoxStyle.h"
#include "app/VxServicesResources.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The stored value has the opposite sense of the key's name: true means the tips stay hidden.
// showsAtStartup and setShowsAtStartup both invert it and must stay in step.
const char kShowKey[] = "VX_SHOW_FIRST_TIME_UI";
const char kTransparent[] = "border-style: none;background-color: transparent;";
const QSize kArrowSize(34, 29);

// Slides count from 1, so the resources run from firsttimeui_1.png up to the number in slideCount.
QPixmap slidePicture(int slide)
{
    return QPixmap(QStringLiteral(":/images/firsttimeui_%1.png").arg(slide));
}

// A tool button shows just its icon by default, so the text reaches the user as the tool tip.
QToolButton *arrowButton(QWidget *parent, const char *icon, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setText(text);
    button->setToolTip(text);
    button->setIconSize(kArrowSize);
    button->setFixedSize(kArrowSize);
    return button;
}

} // namespace

VXFirstTimeUI::VXFirstTimeUI()
    : QDialog(nullptr)
{
    vxInitServicesResources();
    // Closing destroys the object, so it must be created with new, and pointers to it must not be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setPixmap(slidePicture(m_slide));

    m_nextButton = arrowButton(this, ":/images/button-next.png", tr("Next"));
    m_nextButton->setObjectName(QStringLiteral("next"));
    m_prevButton = arrowButton(this, ":/images/button-back.png", tr("Previous"));
    m_prevButton->setObjectName(QStringLiteral("previous"));
    // The show starts at slide 1, where there is nothing to go back to.
    m_prevButton->setEnabled(false);

    QFont barFont = QApplication::font();
    barFont.setPointSize(barFont.pointSize() + 1);

    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("close"));
    m_closeButton->setText(tr("Close"));
    m_closeButton->setFixedWidth(70);
    m_closeButton->setMaximumHeight(29);
    m_closeButton->setFont(barFont);
    m_closeButton->setStyleSheet(QStringLiteral(
        "background-color: rgb(77,153,38);border-color: rgb(40,40,40);border-width: 1px;"
        "border-radius: 3px;border-style: solid;color: rgb(221,221,221);"));
    // Stays hidden until handleNext reaches the last slide and shows it in place of the Next
    // button.
    m_closeButton->hide();

    m_skipButton = new QToolButton(this);
    m_skipButton->setObjectName(QStringLiteral("skip"));
    m_skipButton->setText(tr("Skip >>"));
    m_skipButton->setFixedSize(70, 29);
    m_skipButton->setFont(barFont);
    m_skipButton->setStyleSheet(QStringLiteral(
        "background-color: transparent;border-color: rgb(40,40,40);border-width: 1px;"
        "border-radius: 3px;border-style: solid;color: rgb(221,221,221);"));

    connect(m_nextButton, &QToolButton::clicked, this, &VXFirstTimeUI::handleNext);
    connect(m_prevButton, &QToolButton::clicked, this, &VXFirstTimeUI::handlePrev);
    connect(m_closeButton, &QToolButton::clicked, this, &VXFirstTimeUI::handleExit);
    connect(m_skipButton, &QToolButton::clicked, this, &VXFirstTimeUI::handleExit);

    m_dontShow = new QCheckBox(this);
    m_dontShow->setObjectName(QStringLiteral("dontShow"));
    // Set before the signal is connected, so that displaying the stored choice does not write it
    // back to the settings.
    m_dontShow->setChecked(!showsAtStartup());
    connect(m_dontShow, &QCheckBox::stateChanged, this, &VXFirstTimeUI::handleCheckBox);
    m_dontShow->setStyleSheet(QStringLiteral("QCheckBox { ") + QLatin1String(kTransparent) + QStringLiteral(" }")
                              + vxCheckBoxIndicatorStyle());

    m_dontShowCaption = new QLabel(tr("Don't show again at startup"), this);
    m_dontShowCaption->setFont(barFont);
    m_dontShowCaption->setStyleSheet(QLatin1String(kTransparent));

    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("counter"));
    m_counter->setText(QString::number(m_slide) + tr(" of ") + QString::number(slideCount));
    m_counter->setFont(barFont);
    m_counter->setStyleSheet(QLatin1String(kTransparent));

    // Created without a parent; barFrame->setLayout below takes ownership and makes the frame the
    // parent of the widgets added here.
    m_bottomBar = new QHBoxLayout;
    m_bottomBar->setAlignment(Qt::AlignVCenter);
    m_bottomBar->setSpacing(0);
    m_bottomBar->setContentsMargins(10, 8, 10, 8);
    m_bottomBar->addWidget(m_skipButton);
    m_bottomBar->addSpacing(4);
    m_bottomBar->addWidget(m_dontShowCaption);
    m_bottomBar->addWidget(m_dontShow);
    // The stretch takes up the spare width, which keeps the counter and arrows at the right edge.
    m_bottomBar->addStretch();
    m_bottomBar->addWidget(m_counter);
    m_bottomBar->addSpacing(10);
    m_bottomBar->addWidget(m_prevButton);
    m_bottomBar->addSpacing(4);
    m_bottomBar->addWidget(m_nextButton);
    // Next and Close are neighbours and shown one at a time. A hidden widget takes no room in a
    // layout, so Close appears where Next was.
    m_bottomBar->addWidget(m_closeButton);

    auto *barFrame = new QFrame(this);
    barFrame->setFixedHeight(60);
    barFrame->setLayout(m_bottomBar);
    barFrame->setStyleSheet(QStringLiteral("background-color: #444444;border: none;"));

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setAlignment(Qt::AlignCenter);
    m_mainLayout->addWidget(m_picture);
    m_mainLayout->addWidget(barFrame);
    m_mainLayout->addStretch();

    setWindowModality(Qt::ApplicationModal);
    // This replaces the window flags instead of adding to them. Without a title bar there is no
    // close box, so the Skip and Close buttons have to offer the way out.
    setWindowFlags(Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral(
        "border-style: inset;border-width: 1px;border-radius: 0px;border-color: rgb(40,40,40);"
        "padding: 2px;background-color: #808080;"));
}

// webSite() ends in a slash, so the part added here must not begin with one.
QUrl VXFirstTimeUI::usersGuideUrl()
{
    return QUrl(VXVendor::instance()->webSite() + QLatin1String("facetra/usersguide"));
}

QUrl VXFirstTimeUI::tutorialsUrl()
{
    return QUrl(VXVendor::instance()->webSite() + QLatin1String("tutorials/facetra.html"));
}

QUrl VXFirstTimeUI::videoSearchUrl()
{
    QUrl url(QSettings()
                 .value(QStringLiteral("VIDEO_SEARCH_URL"), QStringLiteral("https://video.orvane.example/orvane/search"))
                 .toString());
    // setQuery replaces the whole query, so a configured address ending in "search?x=1" comes out
    // ending in "search?query=facetra".
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("query"), QStringLiteral("facetra"));
    url.setQuery(query);
    return url;
}

// Moves one slide without a range check; the caller must make sure that the result stays between 1
// and slideCount, as handleNext and handlePrev do.
void VXFirstTimeUI::setSplashPixmap(bool aForward)
{
    m_slide += aForward ? 1 : -1;
    showSlide();
}

void VXFirstTimeUI::showSlide()
{
    m_picture->setPixmap(slidePicture(m_slide));
    m_counter->setText(QString::number(m_slide) + tr(" of ") + QString::number(slideCount));
    // Repaints the counter at once instead of waiting for the event loop.
    m_counter->repaint();
}

void VXFirstTimeUI::handleNext()
{
    if (m_slide >= slideCount)
        return;
    setSplashPixmap(true);
    // Taken after the move: going from slide 6 to 7 makes this true, which removes Next and brings
    // up Close.
    const bool last = m_slide == slideCount;
    m_nextButton->setEnabled(!last);
    m_nextButton->setVisible(!last);
    m_prevButton->setEnabled(true);
    m_closeButton->setEnabled(true);
    m_closeButton->setVisible(last);
}

void VXFirstTimeUI::handlePrev()
{
    if (m_slide <= 1)
        return;
    setSplashPixmap(false);
    // Having stepped back, the show cannot be on the last slide, so Next returns and Close goes. A
    // step from 2 to 1 also disables Previous.
    m_nextButton->setEnabled(true);
    m_nextButton->show();
    m_prevButton->setEnabled(m_slide > 1);
    m_closeButton->setEnabled(true);
    m_closeButton->hide();
}

// Serves both Skip and Close; because of WA_DeleteOnClose, the dialog is deleted after this.
void VXFirstTimeUI::handleExit()
{
    close();
}

void VXFirstTimeUI::handleCheckBox(int)
{
    setShowsAtStartup(m_dontShow->checkState() != Qt::Checked);
}

// With nothing stored the value reads as false, so the tips are shown by default.
bool VXFirstTimeUI::showsAtStartup()
{
    return !QSettings().value(QLatin1String(kShowKey), false).toBool();
}

void VXFirstTimeUI::setShowsAtStartup(bool show)
{
    QSettings().setValue(QLatin1String(kShowKey), !show);
}

// A QLabel lets presses through to its parent, so clicks on the picture arrive here in dialog
// coordinates. The leftmost 50 pixels and the top 100 are inactive.
void VXFirstTimeUI::mousePressEvent(QMouseEvent *event)
{
    const int x = int(std::lround(event->localPos().x()));
    const int y = int(std::lround(event->localPos().y()));
    if (event->button() != Qt::LeftButton || x <= 50)
        return;
    // The height below the top 100 pixels is split in three. A picture 400 high gives bands of
    // 100: y from 101 to 199, 201 to 299 and 301 to 399. The comparisons are strict, so a press
    // exactly on a border such as 200 opens nothing.
    const int band = (m_picture->height() - 100) / 3;
    if (y > 100 && y < band + 100)
        handleFinalSlideTop();
    else if (y > band + 100 && y < 2 * band + 100)
        handleFinalSlideMid();
    else if (y > 2 * band + 100 && y < 3 * band + 100)
        handleFinalSlideBottom();
}

void VXFirstTimeUI::handleFinalSlideTop()
{
    openOnLastSlide(usersGuideUrl());
}

void VXFirstTimeUI::handleFinalSlideMid()
{
    openOnLastSlide(tutorialsUrl());
}

void VXFirstTimeUI::handleFinalSlideBottom()
{
    openOnLastSlide(videoSearchUrl());
}

// The bands are tested on every slide; this check is what makes presses before the last one do
// nothing.
void VXFirstTimeUI::openOnLastSlide(const QUrl &url)
{
    if (m_slide == slideCount)
        QDesktopServices::openUrl(url);
}
