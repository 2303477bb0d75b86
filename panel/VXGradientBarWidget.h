#pragma once

#include "panel/VXColorTransformation.h"

#include <QFrame>

// A side bar of the curves graph that fades from nothing to the colour of the
// channel being edited, along the axis it stands beside.
class VXGradientBarWidget : public QFrame {
    Q_OBJECT
public:
    explicit VXGradientBarWidget(bool vertical, QWidget *parent = nullptr);

    VXChannelIndex channel() const { return m_channel; }

public slots:
    void setColorMode(VXChannelIndex channel) { m_channel = channel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_vertical;
    VXChannelIndex m_channel = VXValueChannel;
};
