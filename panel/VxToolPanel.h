#pragma once

#include "panel/VxParamTag.h"

#include <QVector>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QKeySequence;
class QToolButton;
class VxSlider;

// What the tool panels share: an exclusive group of numbered tool buttons and
// sliders that report numbered tool events, and the way back, updateTool, that
// sets the buttons and sliders from the main window's tool state.
class VxToolPanel : public QWidget, public VxParamTag {
    Q_OBJECT
public:
    explicit VxToolPanel(QWidget *parent);

    QString getName() const { return name(); }
    QString getGroup() const { return group(); }

    // Tool buttons are checked by a non-zero value (a value that is not a
    // number counts as non-zero); a slider takes the value.
    virtual void updateTool(int id, double value);

    QAbstractButton *toolButton(int id) const;
    // The slider that reports the event id when committed; null when none does.
    VxSlider *slider(int changedId) const;

public slots:
    void onToolButtonClicked(int id);
    void onSliderChanged(VxSlider *slider_p);
    void onSliderMoved(VxSlider *slider_p);

protected:
    // Emits the panel's own updated signal.
    virtual void report(int id, double value) = 0;

    QToolButton *makeToolButton(int id, const QString &icon, const QSize &iconSize, const QSize &size,
                                const QString &toolTip, const QKeySequence &shortcut);
    // A slider that reports changedId when committed and, when movedId is not
    // negative, movedId on every step of a drag.
    VxSlider *makeSlider(const QString &name, double minimum, double maximum, double defaultValue,
                         const QString &format, const QString &toolTip, int changedId, int movedId = -1);
    QGroupBox *makeGroupBox(const QString &title = QString());
    // A button's text carries a mnemonic that would replace its shortcut; the shortcut stays.
    static void setToolText(QAbstractButton *button, const QString &text);
    QButtonGroup *toolButtons() const { return m_toolButtons; }

private:
    struct ToolSlider {
        VxSlider *slider;
        int changedId;
        int movedId;
    };

    QButtonGroup *m_toolButtons;
    QVector<ToolSlider> m_sliders;
};
