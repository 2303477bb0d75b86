// A small script of the tests: the smart brush and the colour picks, which
// the shipped effect does not declare.
// Color Brush Out: where the smart brush paints (the program's mask slot 6,
// "Brush Out"), the picture's colour is brushed out to grey seen through a
// filter of the chosen colour; the colour is chosen in a dialog or picked
// from the picture. Unpainted, the picture passes unchanged.

VX.filtername = "Color Brush Out";
VX.effectsused = ["f4rgb2gray", "f4gray2rgb", "f4brushout", "f4finish", "f4merge"];
VX.priority = 6;
VX.allowtuning = true;

var CATEGORY = "1   C O L O R   B R U S H   O U T";
var GROUP = "Brush Out";
var BRUSH_OUT_MASK = 6;
// The panel keeps a chosen colour's components scaled by this.
var COLOR_SCALE = 128.49;

function setupFilter() {
    VX.addUICategory(CATEGORY, "Colour brushed out where painted");
    VX.addUIGroup(CATEGORY, GROUP, "Choose the filter colour, then paint where the colour goes", true, true);
    VX.addParameter(GROUP, "Tool", "list", "The mask the brush paints");
    VX.setParameter(GROUP, "Tool", ["Brush Out"], "Brush Out", "radio button");
    VX.addParameter(GROUP, "Smart Brush", "smartmasktool",
                    "<p>Paint over the parts whose colour should go; the eraser takes it back.</p>");
    VX.addParameter(GROUP, "Select Color", "colorpicker", "Choose the filter colour");
    VX.addParameter(GROUP, "Pick Color From Image", "colorselectfromimage", "Take the filter colour from the picture");
    VX.addParameter(GROUP, "Color Kept", "slider", "Share of the original colour kept where painted");
    VX.setParameter(GROUP, "Color Kept", 0, 1, 0, "%5.2f");
    VX.addParameter(GROUP, "Mask Preview", "maskpreview", "The painted mask");
}

// Hue in degrees of the chosen colour; 30 (orange) before one is chosen.
function chosenHue() {
    var r = VX.colorValue(GROUP, "red", "Tool") / COLOR_SCALE;
    var g = VX.colorValue(GROUP, "green", "Tool") / COLOR_SCALE;
    var b = VX.colorValue(GROUP, "blue", "Tool") / COLOR_SCALE;
    var max = Math.max(r, g, b), min = Math.min(r, g, b);
    if (max - min < 1)
        return 30;
    var h;
    if (max == r)
        h = (g - b) / (max - min);
    else if (max == g)
        h = 2 + (b - r) / (max - min);
    else
        h = 4 + (r - g) / (max - min);
    return (h * 60 + 360) % 360;
}

function doFilter() {
    if (!VX.checkMask(BRUSH_OUT_MASK)) {
        VX.prepareEffect("f4merge");
        VX.setValue("opacity", 0);
        VX.useSteps([0, 0]);
        return VX.applyFinalEffect();
    }
    VX.prepareEffect("f4rgb2gray");
    VX.setValue("filterHue", chosenHue());
    VX.setValue("filterStrength", 0.6);
    var grey = VX.applyEffect();
    VX.prepareEffect("f4gray2rgb");
    VX.setValue("colorFromOrigImage", VX.value(GROUP, "Color Kept"));
    VX.useOutputOf(grey);
    var toned = VX.applyEffect();
    VX.prepareEffect("f4brushout");
    VX.setValue("opacity", 1);
    VX.setValue("invertMask", 0);
    VX.useSteps([0, toned]);
    var blended = VX.applyEffect();
    VX.prepareEffect("f4finish");
    VX.useOutputOf(blended);
    return VX.applyFinalEffect();
}
