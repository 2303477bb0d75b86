#pragma once

#include "panel/VxParamTag.h"

#include <QWidget>

class QLabel;
class QSlider;

// A real-valued parameter between a minimum and a maximum: a caption, a
// read-out and a horizontal slider. The inner slider works in whole positions:
// one per unit when the format has no decimals ("%3.0f"), a hundred otherwise.
class VxSlider : public QWidget, public VxParamTag {
    Q_OBJECT
public:
    VxSlider(QWidget *parent, const QString &name, const QString &tooltip, double minimum, double maximum,
             double defaultValue, const QString &format, bool tracking);
    ~VxSlider() override;

    double value() const { return m_value; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double defaultValue() const { return m_default; }
    QString format() const { return m_format; }
    QString storedToolTip() const { return m_tooltip; }
    QString backgroundName() const { return m_backgroundName; }
    bool isIntegerMode() const { return m_integerMode; }
    int scale() const { return m_scale; }

    // Sets the value without a signal; a value outside the range is clamped.
    void updateSlider(double x);
    // Paints the background by a name such as "redbg", "colorbg" or "temperature".
    void setColorBG(const QString &name);
    // The tooltip of the slider bar itself.
    void setToolTip(const QString &text);
    void setNameText(const QString &text);

    // The hue drawn under a hue or temperature slider at an inner position.
    static int hueAtPosition(int position);

signals:
    // The value was committed: release, key, double click or forceDynTouched.
    void sliderChanged(VxSlider *slider);
    // The value changed while the user is still adjusting it.
    void sliderMoved(VxSlider *slider);

public slots:
    void setValue(int position);
    void doSliderReleased();
    void forceDynTouched();
    void doActionTriggered(int action);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupUi(const QString &name);
    void updateBGColor();
    void showValue();
    int toPosition(double x) const;

    QSlider *m_slider = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_valueLabel = nullptr;
    QString m_tooltip;
    double m_minimum;
    double m_maximum;
    double m_value;
    double m_default;
    QString m_format;
    bool m_tracking;
    bool m_integerMode;
    int m_scale;
    QString m_backgroundName;
};
