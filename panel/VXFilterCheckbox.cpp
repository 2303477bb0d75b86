/*
 * Puts a QCheckBox in a row, with or without a caption label, and reports clicks on behalf of the
 * whole widget. Both constructors route the box's clicked signal to onClick, which sends this
 * widget along so that a receiver can read its tag and state.
 */
#include "panel/VXFilterCheckbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

VXFilterCheckbox::VXFilterCheckbox(QWidget *parent) : QWidget(parent), m_checkBox(new QCheckBox(this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_checkBox);
    // clicked is not emitted by setChecked(), whereas toggled would be.
    connect(m_checkBox, &QCheckBox::clicked, this, &VXFilterCheckbox::onClick);
}

VXFilterCheckbox::VXFilterCheckbox(const QString &caption, QWidget *parent)
    : QWidget(parent), m_checkBox(new QCheckBox(this))
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("caption"));
    QFont font = QApplication::font();
    // A font sized in pixels reports a point size of -1; it is left alone because a point size
    // must stay above zero.
    if (font.pointSizeF() > 1)
        font.setPointSizeF(font.pointSizeF() - 0.1);
    label->setFont(font);
    label->setBuddy(m_checkBox);

    auto *row = new QHBoxLayout(this);
    row->setAlignment(Qt::AlignLeft);
    row->setContentsMargins(0, 2, 0, 8);
    row->addWidget(m_checkBox);
    row->addSpacing(6);
    row->addWidget(label);
    connect(m_checkBox, &QCheckBox::clicked, this, &VXFilterCheckbox::onClick);
}

void VXFilterCheckbox::setChecked(bool checked)
{
    m_checkBox->setChecked(checked);
}

Qt::CheckState VXFilterCheckbox::checkState() const
{
    return m_checkBox->checkState();
}

void VXFilterCheckbox::onClick()
{
    emit checkboxChecked(this);
}
