// Border: a straight, rough or soft frame in a chosen colour. Sizes are
// shares of the picture's longer side, so the preview shows the frame of the
// final picture.

VX.filtername = "Border";
VX.provider = "Orvane Works";
VX.about = "Frames the picture with a straight, rough or soft border.";
VX.formatsupport = 3;
VX.effectsused = ["f4border"];
VX.genres = ["Finishing"];
VX.allowtuning = true;
VX.url = "https://www.orvaneworks.com";
VX.email = "support@orvaneworks.com";
VX.needsInputMask = false;
// The frame is only seen whole.
VX.zoomsupport = 3;
VX.priority = 3;

var CATEGORY = "1   B O R D E R";
var GROUP = "Border";
var TYPES = ["Straight", "Rough", "Soft"];

function slider(name, min, max, value, format, tooltip) {
    VX.addParameter(GROUP, name, "slider", tooltip);
    VX.setParameter(GROUP, name, min, max, value, format);
}

function setupFilter() {
    VX.addUICategory(CATEGORY, "A frame around the picture");
    VX.addUIGroup(CATEGORY, GROUP, "Shape, size and colour of the frame", true, true);
    VX.addParameter(GROUP, "Border Type", "list", "Straight, torn or soft edge");
    VX.setParameter(GROUP, "Border Type", TYPES, "Rough", "combobox");
    slider("Border Size", 0, 0.2, 0.03, "%5.2f", "Width of the frame");
    slider("Border Spread", 0, 0.1, 0.02, "%5.2f", "How far the edge wanders (rough) or fades (soft)");
    slider("Border Clean", 0, 1, 0.5, "%5.2f", "A clean edge to the right, a torn one to the left");
    slider("Border Seed", 0, 999, 1, "%3.0f", "Another rough edge for every number");
    VX.addParameter(GROUP, "Border Color", "colorbtn", "Colour of the frame");
    VX.setParameter(GROUP, "Border Color", 255, 255, 255, "");
}

function indexOf(choices, text) {
    for (var i = 0; i < choices.length; ++i) {
        if (choices[i] == text)
            return i;
    }
    return 0;
}

function doFilter() {
    var extent = Math.max(VX.width(), VX.height());
    VX.prepareEffect("f4border");
    VX.setValue("borderType", indexOf(TYPES, VX.choice(GROUP, "Border Type")));
    VX.setValue("borderSize", VX.value(GROUP, "Border Size") * extent);
    VX.setValue("borderSpread", VX.value(GROUP, "Border Spread") * extent);
    VX.setValue("borderClean", VX.value(GROUP, "Border Clean"));
    VX.setValue("borderSeed", VX.value(GROUP, "Border Seed"));
    VX.setValue("rValue", VX.colorValue(GROUP, "red", "Border Color"));
    VX.setValue("gValue", VX.colorValue(GROUP, "green", "Border Color"));
    VX.setValue("bValue", VX.colorValue(GROUP, "blue", "Border Color"));
    VX.applyFinalEffect();
}
