// A small script of the tests: the masking tools and the focal-plane pick,
// which the shipped effect does not declare.
// Depth Focus: a depth map painted with the masking tools; a click on the
// map chooses the focal plane, and the picture softens the more, the further
// the chosen plane lies from the middle depth. Without a chosen plane the
// picture passes unchanged.

VX.filtername = "Depth Focus";
VX.effectsused = ["f4selsmoothadj", "f4finish", "f4merge"];
VX.priority = 7;
VX.allowtuning = true;

var CATEGORY = "1   D E P T H   F O C U S";
var GROUP = "Depth Map";

function setupFilter() {
    VX.addUICategory(CATEGORY, "Focus chosen on a depth map");
    VX.addUIGroup(CATEGORY, GROUP, "Paint the depth map, then click the plane to keep sharp", true, true);
    VX.addParameter(GROUP, "Masking Tools", "masktools", "Brushes and fills of the depth map");
    VX.addParameter(GROUP, "Select Focal Plane", "centerselect", "Click the depth map where the focus lies");
    VX.setParameter(GROUP, "Select Focal Plane", 0.5, 0.5, 0, "");
    // Set by the focal-plane pick: the depth value under the click, 0 to 255.
    VX.addParameter(GROUP, "Focal Plane Position", "slider", "Depth of the focal plane");
    VX.setParameter(GROUP, "Focal Plane Position", 0, 255, 0, "%3.0f");
    VX.addParameter(GROUP, "Softness", "slider", "How soft the picture gets away from the focal plane");
    VX.setParameter(GROUP, "Softness", 0, 1, 0.5, "%5.2f");
}

function doFilter() {
    var plane = VX.value(GROUP, "Focal Plane Position");
    var amount = VX.value(GROUP, "Softness") * Math.abs(plane - 128) / 128;
    if (plane <= 0 || amount <= 0) {
        VX.prepareEffect("f4merge");
        VX.setValue("opacity", 0);
        VX.useSteps([0, 0]);
        return VX.applyFinalEffect();
    }
    VX.prepareEffect("f4selsmoothadj");
    VX.setValue("detailL1", amount);
    VX.setValue("detailL2", 0.5 * amount);
    var soft = VX.applyEffect();
    VX.prepareEffect("f4finish");
    VX.useOutputOf(soft);
    return VX.applyFinalEffect();
}
