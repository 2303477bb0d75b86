#pragma once

#include "panel/VxToolPanel.h"

// The smart brush, its eraser and the brush size.
class VxSmartBrushWidget : public VxToolPanel {
    Q_OBJECT
public:
    explicit VxSmartBrushWidget(QWidget *parent = nullptr);

    // Event ids: the buttons report their own id, the brush size 8.
    enum { Brush = 0, Eraser = 1, BrushSize = 8 };

signals:
    void updated(QWidget *aWidget, int id, double value);

protected:
    void report(int id, double value) override;

private:
    void setupUI();
    QGroupBox *createBrushToolGroup();
};
