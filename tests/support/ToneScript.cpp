/*
 * Fills a fixed script template with a name, a priority and a first effect.
 */
#include "ToneScript.h"

QString toneScript(const QString &name, int priority, const QString &firstEffect)
{
    // QString::arg replaces the lowest-numbered marker left, so the three calls take %1 to %3 and
    // the slider's '%5.2f' survives; a fourth call would overwrite its %5. `firstEffect` is pasted
    // as it stands, so a literal name must bring its own quotes.
    return QStringLiteral(
               "VX.filtername = '%1';\n"
               "VX.priority = %2;\n"
               "VX.effectsused = ['f4adjust', 'f4rgb2gray'];\n"
               "function setupFilter() {\n"
               "  VX.addUICategory('Test', 'Test');\n"
               "  VX.addUIGroup('Test', 'Tone', 'Tone', true, true);\n"
               "  VX.addParameter('Tone', 'Lift', 'slider', 'Brightness');\n"
               "  VX.setParameter('Tone', 'Lift', -1, 1, 0.4, '%5.2f');\n"
               "}\n"
               "function doFilter() {\n"
               "  VX.prepareEffect(%3);\n"
               "  VX.setValue('brightness', VX.value('Tone', 'Lift'));\n"
               "  VX.applyEffect();\n"
               "  VX.prepareEffect('f4rgb2gray');\n"
               "  VX.useOutputOf(1);\n"
               "  VX.applyFinalEffect();\n"
               "}\n")
        .arg(name)
        .arg(priority)
        .arg(firstEffect);
}
