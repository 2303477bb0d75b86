/*
 * Builds a modal form with two text fields and an OK and Cancel pair. The buttons reach accept and
 * reject through the two slots, so the dialog's result tells which way it was closed.
 */
#include "panel/VxEffectWizard.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const int kFieldLength = 30;
const int kFieldWidth = 310;
} // namespace

VxEffectWizard::VxEffectWizard() : QDialog(nullptr)
{
    setupUI();
}

void VxEffectWizard::setupUI()
{
    // CustomizeWindowHint switches off the default title bar hints, and only the title is asked
    // back.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(tr("Create Effect"));
    resize(410, 320);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setModal(true);

    // The label and edit come in as references to pointers, so each call fills two members. The
    // leading stretch pushes the pair to the right, which lines up the fixed-width fields of both
    // rows.
    auto row = [this](const QString &text, QLabel *&label, QLineEdit *&edit) {
        auto *layout = new QHBoxLayout;
        layout->addStretch();
        label = new QLabel(text, this);
        edit = new QLineEdit(this);
        edit->setMaxLength(kFieldLength);
        edit->setFixedWidth(kFieldWidth);
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        return layout;
    };
    QHBoxLayout *nameRow = row(tr("Effect Name:"), m_nameLabel, m_nameEdit);
    QHBoxLayout *creatorRow = row(tr("Created By:"), m_creatorLabel, m_creatorEdit);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);

    auto *layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignRight);
    layout->addLayout(nameRow);
    layout->addLayout(creatorRow);
    layout->addStretch();
    layout->addWidget(m_buttonBox);

    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &VxEffectWizard::okClicked);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &VxEffectWizard::cancelClicked);
}

void VxEffectWizard::okClicked()
{
    accept();
}

void VxEffectWizard::cancelClicked()
{
    reject();
}
