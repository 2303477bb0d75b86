/*
 * Fills the shared compression form with the TIFF words, with "DEFAULT" and "16 bits" selected at
 * first.
 */
#include "image/VxSaveTIFFDialog.h"

VxSaveTIFFDialog::VxSaveTIFFDialog()
{
    setupUi();
}

void VxSaveTIFFDialog::setupUi()
{
    // Sets both list members through references; the getters depend on it.
    setupCompressionUi(tr("TIFF Options"),
                       {QStringLiteral("DEFAULT"), QStringLiteral("NONE"), QStringLiteral("ADOBE_DEFLATE"),
                        QStringLiteral("LZW")},
                       Qt::AlignLeft, m_compression, m_depth);
    finish(240, 180);
}

QString VxSaveTIFFDialog::getImCompression() const
{
    return currentWord(m_compression);
}

QString VxSaveTIFFDialog::getDepth() const
{
    return currentWord(m_depth);
}
