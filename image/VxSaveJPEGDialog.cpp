/*
 * Builds the JPEG form from the base class's lists, labels and buttons, and adds a pair of
 * exclusive check boxes for the coding. Labels are shown translated, while the getters return
 * fixed English words, so the saved options do not depend on the interface language.
 */
#include "image/VxSaveJPEGDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

VxSaveJPEGDialog::VxSaveJPEGDialog()
{
    setupUi();
    // The order must match the button ids given in setupUi, since getFormatOption uses the checked
    // id as an index: id 1 gives "Progressive".
    m_formatOptions << QStringLiteral("Optimized") << QStringLiteral("Progressive");
}

VxSaveJPEGDialog::~VxSaveJPEGDialog() = default;

void VxSaveJPEGDialog::setupUi()
{
    setWindowTitle(tr("JPEG Options"));
    auto *column = new QVBoxLayout(this);

    auto *qualityBox = new QGroupBox(this);
    auto *qualityRow = new QHBoxLayout(qualityBox);
    qualityRow->setContentsMargins(0, 0, 0, 0);
    qualityRow->addSpacing(15);
    qualityRow->addWidget(makeLabel(tr("Quality:"), Qt::AlignRight));
    // Index 4 preselects "Maximum".
    m_quality = makeList({QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("Normal"),
                          QStringLiteral("High"), QStringLiteral("Maximum")},
                         4);
    qualityRow->addWidget(m_quality, 1, Qt::AlignLeft);
    column->addWidget(qualityBox);

    auto *formatBox = new QGroupBox(this);
    auto *formatColumn = new QVBoxLayout(formatBox);
    formatColumn->setContentsMargins(15, 5, 5, 5);
    m_format = new QButtonGroup(this);
    // Exclusive, so checking one box unchecks the other, although check boxes are independent by
    // default.
    m_format->setExclusive(true);
    const QString names[2] = {tr("Optimized"), tr("Progressive")};
    for (int id = 0; id < 2; ++id) {
        auto *box = new QCheckBox(names[id], formatBox);
        // Id 0, "Optimized", starts checked, so the group has a choice from the beginning.
        box->setChecked(id == 0);
        m_format->addButton(box, id);
        formatColumn->addWidget(box, 0, Qt::AlignLeft);
    }
    column->addWidget(formatBox);

    auto *spaceBox = new QGroupBox(this);
    auto *spaceRow = new QHBoxLayout(spaceBox);
    spaceRow->setContentsMargins(0, 0, 0, 0);
    spaceRow->addSpacing(15);
    spaceRow->addWidget(makeLabel(tr("Color Space"), Qt::AlignRight));
    // Besides making the widget, colorSpaceList sets the base-class pointer that getColorProfile
    // reads.
    spaceRow->addWidget(colorSpaceList(), 1, Qt::AlignLeft);
    column->addWidget(spaceBox);

    column->addWidget(makeButtonBox());
    finish(300, 270);
}

QString VxSaveJPEGDialog::getImageQualityLevel() const
{
    return currentWord(m_quality);
}

QString VxSaveJPEGDialog::getFormatOption() const
{
    // With no box checked the id is -1, and value() then returns an empty string instead of
    // failing.
    return m_formatOptions.value(m_format->checkedId());
}
