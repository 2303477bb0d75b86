/*
 * Lets the user edit a handful of program settings kept in QSettings. The constructor builds the
 * widgets, gives them their captions and then fills them from the stored values. Nothing is
 * written while the user changes a box; only Ok leads to okClicked(), which stores every value and
 * closes the dialog, while Cancel leaves the settings as they were. readSettings() and okClicked()
 * have to agree on the keys and on the form of each value.
 */
#include "app/VxPreferencesDialog.h"

#include "app/VxCheckBoxStyle.h"
#include "app/VxServicesResources.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The box gets no caption here, since retranslateUi() sets the texts. The parent owns the box, so
// the returned pointer is never deleted by hand.
QCheckBox *addCheckBox(QWidget *parent, QVBoxLayout *layout, const char *name)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box);
    return box;
}

} // namespace

VxPreferencesDialog::VxPreferencesDialog()
    : QDialog(nullptr)
{
    vxInitServicesResources();
    setupUi(this);
    readSettings();
}

void VxPreferencesDialog::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("VxPreferencesDialog"));
    // CustomizeWindowHint switches off the default title bar buttons and only the title is asked
    // for again, so the dialog is left through Ok, Cancel or the keyboard.
    dialog->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dialog->setModal(true);

    m_buttons = new QDialogButtonBox(Qt::Horizontal, dialog);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Has to follow setStandardButtons(), which creates the buttons; before it the list is empty.
    for (QAbstractButton *button : m_buttons->buttons())
        button->setMinimumSize(60, 22);

    m_group = new QGroupBox(dialog);
    m_group->setObjectName(QStringLiteral("groupBox"));
    m_group->setStyleSheet(QStringLiteral("QCheckBox { background-color: transparent; spacing: 6px; }")
                           + vxCheckBoxIndicatorStyle());
    auto *groupLayout = new QVBoxLayout(m_group);
    m_interactiveSliders = addCheckBox(m_group, groupLayout, "interactiveSliders");
    m_tooltips = addCheckBox(m_group, groupLayout, "enableTooltips");
    m_autoUpdate = addCheckBox(m_group, groupLayout, "enableAutoUpdate");
    m_presetPreviews = addCheckBox(m_group, groupLayout, "showPresetPreviews");
    m_autoHidePreview = addCheckBox(m_group, groupLayout, "autoHidePreview");

    auto *rowLayout = new QHBoxLayout;
    m_thumbsLabel = new QLabel(m_group);
    m_thumbsLabel->setObjectName(QStringLiteral("thumbsLabel"));
    m_thumbsInRow = new QSpinBox(m_group);
    m_thumbsInRow->setObjectName(QStringLiteral("thumbsInRow"));
    // The range also guards what readSettings() loads, as setValue() clamps: a stored 9 shows as
    // 5, and text that is no number reads as 0 and shows as 2.
    m_thumbsInRow->setRange(2, 5);
    m_thumbsInRow->setMaximumWidth(50);
    m_thumbsInRow->setStyleSheet(QStringLiteral(
        "background-color: rgb(68,73,77);border-width: 1px;border-color: rgb(100,100,100);border-style: solid;"));
    m_thumbsLabel->setBuddy(m_thumbsInRow);
    rowLayout->addWidget(m_thumbsLabel);
    rowLayout->addWidget(m_thumbsInRow);
    rowLayout->addStretch();
    groupLayout->addLayout(rowLayout);

    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(m_group);
    layout->addWidget(m_buttons);
    // Ties the dialog to its size hint, so it grows or shrinks by itself when a translation
    // changes the length of a caption.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Needs every widget above to exist, since it uses their pointers without a test.
    retranslateUi(dialog);

    // Ok goes to okClicked() rather than straight to accept(), so the values are stored before the
    // dialog closes.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &VxPreferencesDialog::okClicked);
    connect(m_buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}

void VxPreferencesDialog::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(tr("Preferences"));
    m_group->setTitle(tr("Misc."));
    m_interactiveSliders->setText(tr("Enable Interactive Sliders"));
    m_tooltips->setText(tr("Enable Tooltips"));
    m_autoUpdate->setText(tr("Enable Auto-Update"));
    m_presetPreviews->setText(tr("Show preset pop-up previews"));
    m_autoHidePreview->setText(tr("Auto hide preset previews"));
    m_thumbsLabel->setText(tr("Items per row (in grid view):"));
}

void VxPreferencesDialog::changeEvent(QEvent *event)
{
    // Qt sends LanguageChange when a translator is installed or removed. Only the captions are set
    // again, so ticks the user has made but not yet stored survive.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi(this);
}

void VxPreferencesDialog::readSettings()
{
    // The second argument of value() applies while a key has never been stored: on a first run the
    // interactive sliders are off, the other boxes are ticked and a row holds 4 items.
    const QSettings settings;
    m_interactiveSliders->setChecked(settings.value(QStringLiteral("ENABLE_INTERACTIVE_SLIDERS"), false).toBool());
    // This key and the next hold numbers, and only 1 ticks the box: a stored 0 or 2 leaves it
    // clear.
    m_tooltips->setChecked(settings.value(QStringLiteral("ENABLE_TOOLTIP"), 1).toInt() == 1);
    m_autoUpdate->setChecked(settings.value(QStringLiteral("ENABLE_AUTOUPD"), 1).toInt() == 1);
    m_presetPreviews->setChecked(settings.value(QStringLiteral("SHOW_PRESET_PREVIEWS"), true).toBool());
    m_autoHidePreview->setChecked(settings.value(QStringLiteral("AUTO_HIDE_PREVIEW"), true).toBool());
    m_thumbsInRow->setValue(settings.value(QStringLiteral("THUMBS_IN_A_ROW"), 4).toInt());
}

void VxPreferencesDialog::okClicked()
{
    QSettings settings;
    // Written as 1 or 0 to match the comparison in readSettings(); the other three boxes are
    // stored as booleans.
    settings.setValue(QStringLiteral("ENABLE_TOOLTIP"), m_tooltips->isChecked() ? 1 : 0);
    settings.setValue(QStringLiteral("ENABLE_AUTOUPD"), m_autoUpdate->isChecked() ? 1 : 0);
    settings.setValue(QStringLiteral("ENABLE_INTERACTIVE_SLIDERS"), m_interactiveSliders->isChecked());
    settings.setValue(QStringLiteral("SHOW_PRESET_PREVIEWS"), m_presetPreviews->isChecked());
    settings.setValue(QStringLiteral("AUTO_HIDE_PREVIEW"), m_autoHidePreview->isChecked());
    settings.setValue(QStringLiteral("THUMBS_IN_A_ROW"), m_thumbsInRow->value());
    // Comes last, so code that waited for the dialog and then reads QSettings in this process
    // already finds the new values.
    accept();
}
