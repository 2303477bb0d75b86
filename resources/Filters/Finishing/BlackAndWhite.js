// Black and White: grey through a coloured lens filter, with some of the
// original colour kept when asked.

VX.filtername = "Black and White";
VX.provider = "Orvane Works";
VX.about = "Turns the picture grey as seen through a coloured filter.";
VX.formatsupport = 3;
VX.effectsused = ["f4rgb2gray", "f4merge"];
VX.genres = ["Finishing", "Sketch"];
VX.allowtuning = true;
VX.url = "https://www.orvaneworks.com";
VX.email = "support@orvaneworks.com";
VX.needsInputMask = false;
VX.zoomsupport = 1;
VX.priority = 5;

var CATEGORY = "1   B L A C K   A N D   W H I T E";
var GROUP = "Black and White";
var MODES = ["Luminance", "Equal Channels"];

function slider(name, min, max, value, format, tooltip) {
    VX.addParameter(GROUP, name, "slider", tooltip);
    VX.setParameter(GROUP, name, min, max, value, format);
}

function setupFilter() {
    VX.addUICategory(CATEGORY, "Grey through a coloured filter");
    VX.addUIGroup(CATEGORY, GROUP, "The filter in front of the lens", true, true);
    VX.addParameter(GROUP, "Gray Mode", "list", "How the channels are weighed");
    VX.setParameter(GROUP, "Gray Mode", MODES, "Luminance", "combobox");
    slider("Filter Hue", 0, 360, 30, "%3.0f", "Hue of the filter (30 orange darkens blue skies)");
    slider("Filter Strength", 0, 1, 0.5, "%5.2f", "How strongly the filter works");
    slider("Gain", -2, 2, 0, "%5.2f", "Exposure in stops");
    slider("Color Retention", 0, 1, 0, "%5.2f", "Share of the original colour kept");
}

function doFilter() {
    var keep = VX.value(GROUP, "Color Retention");
    VX.prepareEffect("f4rgb2gray");
    VX.setValue("filterHue", VX.value(GROUP, "Filter Hue"));
    VX.setValue("filterStrength", VX.value(GROUP, "Filter Strength"));
    VX.setValue("gain", VX.value(GROUP, "Gain"));
    VX.setValue("mode", VX.choice(GROUP, "Gray Mode") == "Equal Channels" ? 1 : 0);
    if (keep <= 0)
        return VX.applyFinalEffect();
    var grey = VX.applyEffect();
    VX.prepareEffect("f4merge");
    VX.setValue("opacity", keep);
    VX.useSteps([grey, 0]);
    return VX.applyFinalEffect();
}
