#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The start-up tips: a frameless slideshow of seven pictures. On the last
// slide three bands of the picture open the user's guide, the tutorials and
// a video search. Deletes itself when closed.
class VXFirstTimeUI : public QDialog {
    Q_OBJECT
public:
    VXFirstTimeUI();

    static const int slideCount = 7;

    QToolButton *nextButton() const { return m_nextButton; }
    int slideNumber() const { return m_slide; }

    // Whether the tips open by themselves at start; the check box
    // "Don't show again at startup" switches it off (a setting).
    static bool showsAtStartup();
    static void setShowsAtStartup(bool show);

    // The three addresses of the last slide's bands, top to bottom.
    static QUrl usersGuideUrl();
    static QUrl tutorialsUrl();
    static QUrl videoSearchUrl();

protected:
    void mousePressEvent(QMouseEvent *event) override;

public slots:
    void setSplashPixmap(bool aForward);
    void handleNext();
    void handlePrev();
    void handleExit();
    void handleCheckBox(int);

private:
    void showSlide();
    void handleFinalSlideTop();
    void handleFinalSlideMid();
    void handleFinalSlideBottom();
    void openOnLastSlide(const QUrl &url);

    QLabel *m_picture = nullptr;
    int m_slide = 1;
    QLabel *m_counter = nullptr;
    QToolButton *m_nextButton = nullptr;
    QToolButton *m_prevButton = nullptr;
    QToolButton *m_closeButton = nullptr;
    QToolButton *m_skipButton = nullptr;
    QCheckBox *m_dontShow = nullptr;
    QLabel *m_dontShowCaption = nullptr;
    QHBoxLayout *m_bottomBar = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
};
