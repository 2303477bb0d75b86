#pragma once

#include "panel/VxParamTag.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QColorDialog;
class QPushButton;

// A 20 x 20 colour swatch; a click opens one colour dialog at a time, and the
// colour chosen there is shown and reported.
class VXFilterColorPicker : public QWidget, public VxParamTag {
    Q_OBJECT
public:
    explicit VXFilterColorPicker(QWidget *parent = nullptr);
    ~VXFilterColorPicker() override;

    void setColor(const QColor &colour);
    void setDefaultColor(const QColor &colour);
    void resetColor();
    QColor color() const { return m_color; }
    QColor defaultColor() const { return m_defaultColor; }
    bool isDialogOpen() const { return m_dialogOpen; }
    QPushButton *swatch() const { return m_swatch; }

signals:
    void btnClicked(VXFilterColorPicker *picker);

public slots:
    void onClicked();
    void handleColorToolCancel();
    void handleColorSelected(const QColor &colour);

private:
    void showColour(const QColor &colour);

    bool m_dialogOpen = false;
    QColor m_color;
    QColor m_defaultColor;
    QPushButton *m_swatch;
    QPointer<QColorDialog> m_dialog;
};
