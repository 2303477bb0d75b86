#pragma once

#include "image/VxSaveOptionsDialog.h"

class QComboBox;

// PNG options: compression level, bit depth, colour space (never interlaced).
class VxSavePNGDialog : public VxSaveOptionsDialog {
    Q_OBJECT
public:
    VxSavePNGDialog();
    ~VxSavePNGDialog() override = default;

    QString getImCompression() const;
    QString getDepth() const;
    QString getInterlace() const;

private:
    void setupUi();

    QComboBox *m_compression = nullptr;
    QComboBox *m_depth = nullptr;
};
