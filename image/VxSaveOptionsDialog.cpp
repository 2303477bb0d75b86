/*
 * Supplies the widgets the save dialogs are assembled from and the entry point that picks a dialog
 * by file suffix. A dialog's constructor builds its form, chooseOptions runs it modally, and once
 * it is accepted the getters' words are copied into the option map. Each list item holds a
 * translated text for display and the original word as data; only the original word reaches the
 * map.
 */
#include "image/VxSaveOptionsDialog.h"

#include "image/VxSaveJPEGDialog.h"
#include "image/VxSavePNGDialog.h"
#include "image/VxSaveTIFFDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

VxSaveOptionsDialog::VxSaveOptionsDialog()
    : QDialog(nullptr)
{
}

QString VxSaveOptionsDialog::getColorProfile() const
{
    return currentWord(m_colorSpace);
}

void VxSaveOptionsDialog::okClicked()
{
    // Makes exec() return Accepted, which chooseOptions checks before it reads any choice.
    accept();
}

QComboBox *VxSaveOptionsDialog::makeList(const QStringList &words, int selected)
{
    auto *list = new QComboBox(this);
    list->setEditable(false);
    list->setStyleSheet(QStringLiteral("background: rgb(68,73,77);border: 1px solid gray;color: rgb(221,221,221);"
                                       "selection-background-color: rgb(40,40,40);"));
    int widest = 0;
    for (const QString &word : words) {
        const QString shown = QCoreApplication::translate("VxSaveOptionsDialog", word.toUtf8().constData());
        // The second argument is stored under Qt::UserRole, where currentWord looks it up.
        list->addItem(shown, word);
        // Measured on the translated text, since that is what has to fit.
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(shown));
    }
    list->setCurrentIndex(selected);
    // A style sheet's border and arrow are not in the list's own size hint:
    // leave room for them, so the longest item shows whole.
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.subControls = QStyle::SC_All;
    const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    // The difference between the whole control and its edit field is the space taken by border and
    // arrow. With a widest text of 120, a control of 100 and a field of 80, the minimum is 120 +
    // 20 + 8 = 148 pixels.
    list->setMinimumWidth(widest + (option.rect.width() - field.width()) + 8);
    return list;
}

QLabel *VxSaveOptionsDialog::makeLabel(const QString &text, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, this);
    label->setFixedHeight(20);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QComboBox *VxSaveOptionsDialog::colorSpaceList()
{
    // The pointer is kept for getColorProfile, which returns an empty string until this has been
    // called. Index 0 preselects sRGB.
    m_colorSpace = makeList({QStringLiteral("sRGB IEC61966-2.1"), QStringLiteral("ProPhoto RGB"),
                             QStringLiteral("Adobe RGB(1998)"), QStringLiteral("Apple RGB"),
                             QStringLiteral("Wide Gamut RGB")},
                            0);
    return m_colorSpace;
}

QDialogButtonBox *VxSaveOptionsDialog::makeButtonBox()
{
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(box, &QDialogButtonBox::accepted, this, &VxSaveOptionsDialog::okClicked);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return box;
}

QString VxSaveOptionsDialog::currentWord(const QComboBox *list)
{
    // Gives an empty string for a null list, and also when no item is current, because the data is
    // then an invalid variant.
    return list ? list->currentData(Qt::UserRole).toString() : QString();
}

void VxSaveOptionsDialog::finish(int width, int height)
{
    resize(width, height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setModal(true);
}

// compression and depth are references to the caller's pointers, so the subclass's own members
// receive the new lists and its getters can read them. The window size is left to the subclass,
// which calls finish with its own numbers.
void VxSaveOptionsDialog::setupCompressionUi(const QString &title, const QStringList &compressions,
                                             Qt::Alignment spaceLabel, QComboBox *&compression, QComboBox *&depth)
{
    setWindowTitle(title);
    auto *column = new QVBoxLayout(this);

    auto *optionsBox = new QGroupBox(this);
    auto *grid = new QGridLayout(optionsBox);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->addWidget(makeLabel(tr("Image Compression:"), Qt::AlignRight), 0, 0);
    compression = makeList(compressions, 0);
    grid->addWidget(compression, 0, 1, Qt::AlignLeft);
    grid->addWidget(makeLabel(tr("Bit Depth:"), Qt::AlignRight), 1, 0);
    // Index 1 preselects "16 bits".
    depth = makeList({QStringLiteral("8 bits"), QStringLiteral("16 bits")}, 1);
    grid->addWidget(depth, 1, 1, Qt::AlignLeft);
    column->addWidget(optionsBox);

    auto *spaceBox = new QGroupBox(this);
    auto *spaceRow = new QHBoxLayout(spaceBox);
    spaceRow->setContentsMargins(5, 5, 5, 5);
    spaceRow->addWidget(makeLabel(tr("Color Space"), spaceLabel));
    spaceRow->addWidget(colorSpaceList(), 1, Qt::AlignLeft);
    column->addWidget(spaceBox);

    column->addWidget(makeButtonBox());
}

bool VxSaveOptionsDialog::chooseOptions(const QString &fileName, QMap<QString, QString> &options)
{
    // Entered before any dialog is shown, so it stays in the map even when the user cancels.
    options.insert(QStringLiteral("FILE_URL"), fileName);
    // Only the part after the last dot counts, in any letter case: "photo.final.jpg" gives "JPG".
    const QString suffix = QFileInfo(fileName).suffix().toUpper();
    if (suffix == QLatin1String("JPG") || suffix == QLatin1String("JPEG")) {
        VxSaveJPEGDialog dialog;
        // The choices are inserted only after acceptance, so a cancelled dialog adds none of them.
        // The dialog lives on the stack, so its getters have to be read inside this block.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        options.insert(QStringLiteral("IMAGE_FORMAT"), QStringLiteral("JPEG"));
        options.insert(QStringLiteral("JPEG_QUALITY"), dialog.getImageQualityLevel());
        options.insert(QStringLiteral("JPEG_FORMAT"), dialog.getFormatOption());
        options.insert(QStringLiteral("COLOR_SPACE"), dialog.getColorProfile());
    } else if (suffix == QLatin1String("TIFF") || suffix == QLatin1String("TIF")) {
        VxSaveTIFFDialog dialog;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        options.insert(QStringLiteral("IMAGE_FORMAT"), QStringLiteral("TIFF"));
        options.insert(QStringLiteral("TIFF_COMPRESSION"), dialog.getImCompression());
        options.insert(QStringLiteral("TIFF_BITDEPTH"), dialog.getDepth());
        options.insert(QStringLiteral("COLOR_SPACE"), dialog.getColorProfile());
    } else if (suffix == QLatin1String("PNG")) {
        VxSavePNGDialog dialog;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        options.insert(QStringLiteral("IMAGE_FORMAT"), QStringLiteral("PNG"));
        options.insert(QStringLiteral("PNG_COMPRESSION"), dialog.getImCompression());
        options.insert(QStringLiteral("PNG_INTERLACE"), dialog.getInterlace());
        options.insert(QStringLiteral("PNG_BITDEPTH"), dialog.getDepth());
        options.insert(QStringLiteral("COLOR_SPACE"), dialog.getColorProfile());
    }
    // Any other suffix also ends here: no dialog is shown, and only the file name has been
    // entered.
    return true;
}
