/*
 * Fills the shared compression form with the PNG words and returns the chosen ones untranslated.
 */
#include "image/VxSavePNGDialog.h"

VxSavePNGDialog::VxSavePNGDialog()
{
    setupUi();
}

void VxSavePNGDialog::setupUi()
{
    // Passes both members by reference; they are null until this call. "DEFAULT" and "16 bits"
    // start selected.
    setupCompressionUi(tr("PNG Options"),
                       {QStringLiteral("DEFAULT"), QStringLiteral("Best Speed"), QStringLiteral("Default Compression"),
                        QStringLiteral("Best Compression"), QStringLiteral("No Compression")},
                       Qt::AlignRight, m_compression, m_depth);
    finish(240, 240);
}

QString VxSavePNGDialog::getImCompression() const
{
    return currentWord(m_compression);
}

QString VxSavePNGDialog::getDepth() const
{
    return currentWord(m_depth);
}

QString VxSavePNGDialog::getInterlace() const
{
    // A fixed word, as the form offers no interlace choice.
    return QStringLiteral("PNG_NONE");
}
