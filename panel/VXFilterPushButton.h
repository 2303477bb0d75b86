#pragma once

#include "panel/VxParamTag.h"

#include <QToolButton>

// A named 22 x 22 button: one choice of a list shown as buttons (the button
// name is the choice), or a group's reset button.
class VXFilterPushButton : public QToolButton, public VxParamTag {
    Q_OBJECT
public:
    explicit VXFilterPushButton(QWidget *parent = nullptr);

    // group() is the parameter's group key; the button's QButtonGroup stays
    // reachable through QAbstractButton::group().
    using VxParamTag::group;

    void setBtnName(const QString &name) { m_btnName = name; }
    QString btnName() const { return m_btnName; }

signals:
    void btnClicked(VXFilterPushButton *button);

public slots:
    void onClicked();

private:
    QString m_btnName;
};
