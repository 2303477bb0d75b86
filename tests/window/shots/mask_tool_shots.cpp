// Screenshots of the brush tools: a stroke painted over a photograph, shown
// with its mask overlay and processed, next to the parameter panel with the
// brush tool panel and the mask preview. Run by hand under a display:
//   facetra-mask-tool-shots <folder>

#include "image/MyImageData.h"
#include "engine/VXEffect.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "tests/window/CanvasToolRig.h"
#include "window/VxImage.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    CanvasToolRig rig;
    if (!rig.start(QStringLiteral("Facetra.js"), QStringLiteral("Selective Adjustments"),
                   QStringLiteral("Mask Tools"), QStringLiteral("brushtool"), QSize(640, 426))) {
        std::fprintf(stderr, "the rig did not start\n");
        return 1;
    }
    rig.setWindowTitle(QStringLiteral("Brush tools"));
    rig.show();
    if (!QTest::qWaitForWindowExposed(&rig))
        return 1;
    VXFiltersAndEffectsModule *module = rig.rig().module();
    const QStringList categories = module->uiCategories().keys();
    for (const QString &category : categories)
        module->forceOpen(category, true);
    module->forceOpen(rig.groupKey(), true);
    // Strong enough to see, and the overlay in a colour that stands out.
    module->effect()->storeSpecialValue(QStringLiteral("Dodge"), 0.8f);
    rig.document().setOverlayColor(QColor(230, 40, 40));
    module->emitFilterGroupClicked(rig.groupKey(), true);
    module->filterWidgetsSignaled(8, 61, rig.groupKey(), QStringLiteral("Mask Tools"));
    module->filterWidgetsSignaled(15, 1.0, rig.groupKey(), QStringLiteral("Mask Tools"));
    rig.drag({{120, 300}, {220, 230}, {330, 200}, {450, 220}, {540, 150}});
    QTest::qWait(300);

    rig.grab().save(folder + QStringLiteral("/brush-stroke-processed.png"));
    rig.document().modeChange(rig.document().imageRect(), MyImageData::MaskOverlayView);
    rig.canvas().updateView(rig.document().imageRect());
    QTest::qWait(100);
    rig.grab().save(folder + QStringLiteral("/brush-stroke-overlay.png"));
    if (rig.tools().maskPreview())
        rig.tools().maskPreview()->save(folder + QStringLiteral("/brush-stroke-mask-preview.png"));
    std::printf("shots written to %s\n", qPrintable(folder));
    return 0;
}
