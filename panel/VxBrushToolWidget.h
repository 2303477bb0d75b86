#pragma once

#include "panel/VxToolPanel.h"

class QToolButton;

// The brush and its eraser with a mode (dodge, burn, colour, detail, smooth,
// brush out), the brush's size, value, opacity, hardness and edge awareness,
// and undo, redo and reset of the brush work.
class VxBrushToolWidget : public VxToolPanel {
    Q_OBJECT
public:
    explicit VxBrushToolWidget(QWidget *parent = nullptr);

    // Event ids of the buttons and sliders; size and hardness also report
    // SizeMoving and HardnessMoving on every step of a drag. ColorMode to
    // BrushOutMode come back through updateTool to set the brush's mode.
    enum {
        Brush = 0,
        Eraser = 1,
        Undo = 6,
        Redo = 7,
        BrushSize = 8,
        BrushValue = 9,
        Hardness = 13,
        EdgeAware = 14,
        Opacity = 15,
        Reset = 16,
        SizeMoving = 21,
        HardnessMoving = 22,
        ColorMode = 23,
        DodgeMode = 24,
        BurnMode = 25,
        DetailMode = 26,
        SmoothMode = 27,
        BrushOutMode = 28,
    };

    void updateTool(int id, double value) override;

    QToolButton *undoButton() const { return m_undo; }
    QToolButton *redoButton() const { return m_redo; }
    QToolButton *resetButton() const { return m_reset; }

signals:
    void updated(QWidget *aWidget, int id, double value);

public slots:
    void onUndoClicked();
    void onRedoClicked();
    void onResetClicked();

protected:
    void report(int id, double value) override;
    void changeEvent(QEvent *event) override;

private:
    void setupUI();
    QGroupBox *createBrushToolGroup();
    QGroupBox *createUndoToolGroup();
    void setupConnections();
    void setBrushMode(int id);
    void fitBrushButton();

    QToolButton *m_undo = nullptr;
    QToolButton *m_redo = nullptr;
    QToolButton *m_reset = nullptr;
};
