/*
 * Puts a caption and a combo box in one row and passes the user's choice on as choiceMade,
 * together with the widget that sent it.
 */
#include "panel/VxFilterGroupCombo.h"

#include "panel/VxPanelResources.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

VxFilterGroupCombo::VxFilterGroupCombo(const QString &caption, QWidget *parent)
    : QWidget(parent), m_combo(new QComboBox(this))
{
    m_combo->setStyleSheet(vxPanelStyleSheet(QStringLiteral(":/qss/batchCombo.qss")));
    auto *label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("caption"));
    QFont font = QApplication::font();
    // QFontInfo gives pixels even for a font set in points; 13 becomes 12, and the floor of 1
    // keeps the size valid for setPixelSize.
    const int pixels = QFontInfo(font).pixelSize();
    font.setPixelSize(qMax(1, pixels - 1));
    label->setFont(font);
    label->setBuddy(m_combo);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 0);
    row->addWidget(label);
    row->addSpacing(3);
    row->addWidget(m_combo, 1);
    connect(m_combo, &QComboBox::textActivated, this, &VxFilterGroupCombo::comboActivated);
}

void VxFilterGroupCombo::comboActivated(const QString &text)
{
    emit choiceMade(text, this);
}
