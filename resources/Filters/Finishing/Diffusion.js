// Diffusion: a soft glow of the light tones and a spread of the dark ones,
// or a plain soft focus.

VX.filtername = "Diffusion";
VX.provider = "Orvane Works";
VX.about = "Adds a diffuse glow or a soft focus.";
VX.formatsupport = 3;
VX.effectsused = ["f4diffusion", "f4merge"];
VX.genres = ["Finishing"];
VX.allowtuning = true;
VX.url = "https://www.orvaneworks.com";
VX.email = "support@orvaneworks.com";
VX.needsInputMask = false;
VX.zoomsupport = 1;
VX.priority = 4;

var CATEGORY = "1   D I F F U S I O N";
var GROUP = "Diffusion";
var TYPES = ["Glow", "Soft Focus"];
// "Load Mask" asks for a mask file; the diffusion then shows only where the mask is light.
var AREAS = ["Whole Picture", "Load Mask"];

function slider(name, min, max, value, tooltip) {
    VX.addParameter(GROUP, name, "slider", tooltip);
    VX.setParameter(GROUP, name, min, max, value, "%5.2f");
}

function setupFilter() {
    VX.addUICategory(CATEGORY, "Glow and soft focus");
    VX.addUIGroup(CATEGORY, GROUP, "How the light spreads", true, true);
    VX.addParameter(GROUP, "Diffusion Type", "list", "A glow of light and dark tones, or a plain soft focus");
    VX.setParameter(GROUP, "Diffusion Type", TYPES, "Glow", "combobox");
    slider("Softness", 0, 1, 0.3, "How far the light spreads");
    slider("Light Level", 0, 1, 0.6, "Tones above this glow");
    slider("Dark Level", 0, 1, 0.3, "Tones below this spread their shade");
    slider("Diffusion Level", 0, 1, 0.5, "Strength of the diffusion");
    VX.addParameter(GROUP, "Apply To", "list", "The whole picture, or where a mask from file is light");
    VX.setParameter(GROUP, "Apply To", AREAS, "Whole Picture", "combobox");
}

function doFilter() {
    var extent = Math.max(VX.width(), VX.height());
    VX.prepareEffect("f4diffusion");
    VX.setValue("type", VX.choice(GROUP, "Diffusion Type") == "Soft Focus" ? 1 : 0);
    // Softness as a blur radius of 0.2 to 3.2 per cent of the longer side.
    VX.setValue("softness", (0.002 + 0.03 * VX.value(GROUP, "Softness")) * extent);
    VX.setValue("lightLevel", VX.value(GROUP, "Light Level"));
    VX.setValue("darkLevel", VX.value(GROUP, "Dark Level"));
    VX.setValue("diffusionLevel", VX.value(GROUP, "Diffusion Level"));
    if (VX.choice(GROUP, "Apply To") != "Load Mask")
        return VX.applyFinalEffect();
    var diffused = VX.applyEffect();
    VX.prepareEffect("f4merge");
    VX.setValue("opacity", 1);
    VX.useSteps([0, diffused]);
    return VX.applyFinalEffect();
}
