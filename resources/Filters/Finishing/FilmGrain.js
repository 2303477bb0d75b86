// Film Grain: simulated grain of a chosen black-and-white film. Choosing a
// film in the "Grain" list sets the contrast and size sliders to that
// film's grain; the sliders then fine-tune it.

VX.filtername = "Film Grain";
VX.provider = "Orvane Works";
VX.about = "Adds the grain of a chosen film.";
VX.formatsupport = 3;
VX.effectsused = ["f4simgrain"];
VX.genres = ["Finishing"];
VX.allowtuning = true;
VX.url = "https://www.orvaneworks.com";
VX.email = "support@orvaneworks.com";
VX.needsInputMask = false;
VX.zoomsupport = 1;
VX.priority = 2;

var CATEGORY = "1   F I L M   G R A I N";
var GROUP = "Film Grain";
var FILMS = ["Efke KB 25", "Efke KB 50", "Efke KB 100", "Fomapan Profiline 100", "Fuji Neopan Acros 100",
             "Fuji Neopan Presto 400", "Ilford Delta 3200", "Ilford PanF Plus 50", "Kentmere 100",
             "Kodak TMaxPro 100", "Kodak TMaxPro 3200", "Rollei Pan 25", "Kodak TriX 400", "Kodak Pro PlusX 125",
             "Kodak Pro BW400CN 400", "Kodak TMax Pro 400", "Ilford XP2 Super 400", "Ilford HP5 Plus 400",
             "Ilford FP4 Plus 125", "Kentmere 400", "Ilford Delta Pro 400"];
// A grain of size 40 is about the grain of a 400 film on a 35 mm frame:
// 1/1800 of the frame's longer side per unit of 40.
var FRAME_GRAINS = 1800;

function slider(name, min, max, value, tooltip) {
    VX.addParameter(GROUP, name, "slider", tooltip);
    VX.setParameter(GROUP, name, min, max, value, "%5.2f");
}

function setupFilter() {
    VX.addUICategory(CATEGORY, "Grain of black-and-white film");
    VX.addUIGroup(CATEGORY, GROUP, "The film and its grain", true, true);
    VX.addParameter(GROUP, "Grain", "list", "The film whose grain is simulated");
    VX.setParameter(GROUP, "Grain", FILMS, "Kodak TriX 400", "combobox");
    slider("Grain Contrast", 1, 2, 1.5, "Harder grain to the right");
    slider("Grain Size", 10, 60, 40, "Size of the grain");
    slider("Grain Amount", 0, 1, 0.35, "How strongly the grain shows");
    slider("Grain Softness", 0, 1, 0.3, "Drops the finest grain");
    slider("Grain Colorfulness", 0, 1, 0, "Mono grain to the left, colour grain to the right");
}

function doFilter() {
    var extent = Math.max(VX.width(), VX.height());
    VX.prepareEffect("f4simgrain");
    VX.setValue("density", VX.value(GROUP, "Grain Amount"));
    VX.setValue("size", Math.max(1, VX.value(GROUP, "Grain Size") / 40 * extent / FRAME_GRAINS));
    VX.setValue("contrast", VX.value(GROUP, "Grain Contrast") - 1);
    VX.setValue("softness", VX.value(GROUP, "Grain Softness"));
    VX.setValue("colorful", VX.value(GROUP, "Grain Colorfulness"));
    VX.applyFinalEffect();
}
