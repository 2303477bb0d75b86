// Selective Adjustments: dodge, burn, detail and smoothing painted with the
// brush. Each tool has its own mask (the program's mask slots 1 Dodge,
// 2 Burn, 4 Detail, 5 Smooth) and its own strength, which the panel files
// under the tool's name while the tool is chosen in the "Tool" row.

VX.filtername = "Selective Adjustments";
VX.provider = "Orvane Works";
VX.about = "Paint dodge, burn, detail and smoothing onto parts of the picture.";
VX.formatsupport = 3;
VX.effectsused = ["f4seldodgeadj", "f4seldodge", "f4selburnadj", "f4selburn", "f4seldetailadj", "f4seldetail",
                  "f4selsmoothadj", "f4selsmooth", "f4merge"];
VX.genres = ["Retouch"];
VX.allowtuning = true;
VX.url = "https://www.orvaneworks.com";
VX.email = "support@orvaneworks.com";
VX.needsInputMask = false;
VX.zoomsupport = 1;
VX.priority = 1;

var CATEGORY = "1   S E L E C T I V E   A D J U S T M E N T S";
var GROUP = "Selective Tools";

// mask: slot of the tool's mask; key: where the panel files its strength;
// zeroMeans: the strength the panel shows for a tool never set.
var TOOLS = [
    {mask: 1, key: "Dodge", zeroMeans: 0.2, adjust: "f4seldodgeadj", blend: "f4seldodge",
     set: function (s) { VX.setValue("brightness", s); VX.setValue("saturation", -0.25 * s); }},
    {mask: 2, key: "Burn", zeroMeans: 0.2, adjust: "f4selburnadj", blend: "f4selburn",
     set: function (s) { VX.setValue("brightness", -s); VX.setValue("saturation", 0.25 * s); }},
    {mask: 4, key: "Details", zeroMeans: 0, adjust: "f4seldetailadj", blend: "f4seldetail",
     set: function (s) { VX.setValue("detailL1", 2 * s); VX.setValue("detailL2", s); }},
    {mask: 5, key: "Smooth", zeroMeans: 0.2, adjust: "f4selsmoothadj", blend: "f4selsmooth",
     set: function (s) { VX.setValue("detailL1", s); VX.setValue("detailL2", 0.5 * s); }}
];

function setupFilter() {
    VX.addUICategory(CATEGORY, "Adjustments painted onto parts of the picture");
    VX.addUIGroup(CATEGORY, GROUP, "Choose a tool, set its strength and paint where it applies", true, true);
    VX.addParameter(GROUP, "Tool", "list", "The adjustment the brush paints");
    VX.setParameter(GROUP, "Tool", ["Dodge", "Burn", "Detail", "Smooth"], "Dodge", "radio button");
    VX.setSpecial(GROUP, "Tool", "grouped horizontal4");
    VX.addParameter(GROUP, "Overall Strength", "slider", "Strength of the chosen tool");
    VX.setParameter(GROUP, "Overall Strength", 0, 1, 0.2, "%5.2f");
    VX.addParameter(GROUP, "Mask Tools", "brushtool", "Paint, erase and reset the chosen tool's mask");
    VX.addParameter(GROUP, "Mask Preview", "maskpreview", "The chosen tool's mask");
}

function strengthOf(tool) {
    var s = VX.specialValue(tool.key);
    return s != 0 ? s : tool.zeroMeans;
}

// A tool takes part once its mask exists and its strength is not zero.
function activeTools() {
    var active = [];
    for (var i = 0; i < TOOLS.length; ++i) {
        if (VX.checkMask(TOOLS[i].mask) && strengthOf(TOOLS[i]) != 0)
            active.push(TOOLS[i]);
    }
    return active;
}

// Each tool adjusts the picture so far, then blends the adjusted picture
// over it through the tool's mask; the last blend writes the output.
function doFilter() {
    var tools = activeTools();
    var last = 0;
    for (var i = 0; i < tools.length; ++i) {
        var tool = tools[i];
        VX.prepareEffect(tool.adjust);
        tool.set(strengthOf(tool));
        if (last > 0)
            VX.useOutputOf(last);
        var adjusted = VX.applyEffect();
        VX.prepareEffect(tool.blend);
        VX.setValue("opacity", 1);
        VX.setValue("invertMask", 0);
        VX.useSteps([last, adjusted]);
        if (i == tools.length - 1)
            return VX.applyFinalEffect();
        last = VX.applyEffect();
    }
    // Nothing painted: the picture passes unchanged.
    VX.prepareEffect("f4merge");
    VX.setValue("opacity", 0);
    VX.useSteps([0, 0]);
    return VX.applyFinalEffect();
}
