/*
 * Declares the TIFF form; its getters return untranslated option words.
 */
#pragma once

#include "image/VxSaveOptionsDialog.h"

class QComboBox;

// TIFF options: compression, bit depth, colour space.
class VxSaveTIFFDialog : public VxSaveOptionsDialog {
    Q_OBJECT
public:
    VxSaveTIFFDialog();
    ~VxSaveTIFFDialog() override = default;

    QString getImCompression() const;
    QString getDepth() const;

private:
    void setupUi();

    // Both lists are children of the dialog, which deletes them.
    QComboBox *m_compression = nullptr;
    QComboBox *m_depth = nullptr;
};
