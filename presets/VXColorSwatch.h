#pragma once

#include "presets/VXClickableLabel.h"

// One colour of a preset tile's colour bar. It paints its colour itself: a
// style sheet per swatch costs a parse and a polish for each of thousands of
// swatches, and a reused tile changes its colours at every collection.
class VXColorSwatch : public VXClickableLabel {
    Q_OBJECT
public:
    explicit VXColorSwatch(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
