#pragma once

#include "panel/VxParamTag.h"

#include <QWidget>

class QComboBox;

// A list parameter shown as a captioned combo box. Only a user's choice is
// reported; the panel selects items through the inner combo box silently.
class VxFilterGroupCombo : public QWidget, public VxParamTag {
    Q_OBJECT
public:
    explicit VxFilterGroupCombo(const QString &caption, QWidget *parent = nullptr);

    QComboBox *getQComboBox() const { return m_combo; }

signals:
    void choiceMade(const QString &aChoice, VxFilterGroupCombo *aComboBox);

public slots:
    void comboActivated(const QString &text);

private:
    QComboBox *m_combo;
};
