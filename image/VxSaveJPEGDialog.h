/*
 * Declares the JPEG form, whose getters supply words for the save-option map.
 */
#pragma once

#include "image/VxSaveOptionsDialog.h"

class QButtonGroup;
class QComboBox;

// JPEG options: quality, optimized or progressive coding, colour space.
class VxSaveJPEGDialog : public VxSaveOptionsDialog {
    Q_OBJECT
public:
    VxSaveJPEGDialog();
    ~VxSaveJPEGDialog() override;

    QString getImageQualityLevel() const;
    QString getFormatOption() const;

private:
    void setupUi();

    QComboBox *m_quality = nullptr;
    QButtonGroup *m_format = nullptr;
    // Untranslated words, indexed by the button ids of m_format.
    QStringList m_formatOptions;
};
