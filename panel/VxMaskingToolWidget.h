#pragma once

#include "panel/VxToolPanel.h"

// The trimap brushes (keep, cut, compute, flood fill to keep), the gradient
// line and the brush size.
class VxMaskingToolWidget : public VxToolPanel {
    Q_OBJECT
public:
    explicit VxMaskingToolWidget(QWidget *parent = nullptr);

    // Event ids: the buttons report their own id, the brush size 8. The
    // gradient button reports its id with a value other than 0, which asks
    // for gradient lines (0 there would ask for the smart brush).
    enum { KeepBrush = 0, CutBrush = 1, ComputeBrush = 2, FloodFillKeep = 3, BrushSize = 8, Gradient = 19 };

    void updateTool(int id, double value) override;

signals:
    void updated(QWidget *aWidget, int id, int value);

protected:
    void report(int id, double value) override;

private:
    void setupUI();
    QGroupBox *createBrushToolGroup();
};
