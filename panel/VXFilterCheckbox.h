#pragma once

#include "panel/VxParamTag.h"

#include <QWidget>

class QCheckBox;

// An on/off parameter, with or without a caption. Only the user's click is
// reported; setting the state from code is silent.
class VXFilterCheckbox : public QWidget, public VxParamTag {
    Q_OBJECT
public:
    explicit VXFilterCheckbox(QWidget *parent = nullptr);
    explicit VXFilterCheckbox(const QString &caption, QWidget *parent = nullptr);

    void setChecked(bool checked);
    Qt::CheckState checkState() const;
    QCheckBox *checkBox() const { return m_checkBox; }

signals:
    void checkboxChecked(VXFilterCheckbox *checkbox);

public slots:
    void onClick();

private:
    QCheckBox *m_checkBox;
};
