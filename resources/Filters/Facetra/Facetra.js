// Facetra: the product's main effect. The photograph becomes flat painted
// regions with drawn edges, then passes the optional tonal, curve,
// temperature, vignette, quad-tone and transparency stages.
//
// The host's flat parameter record addresses the groups below by their keys
// ("1Facetra Mode" ... "9Transparency"), so their order and names are fixed;
// every parameter name is used once in the whole script.

VX.filtername = "Facetra";
VX.provider = "Orvane Works";
VX.about = "Turns the photograph into flat painted regions with drawn edges.";
VX.formatsupport = 3;
VX.effectsused = ["f4adjust", "f4facet", "f4curve", "f4temperature", "f4vignette", "f4tone", "f4merge", "f4cleanup", "f4medium"];
VX.genres = ["Painting", "Line and Ink", "Sketch"];
VX.allowtuning = true;
VX.url = "https://www.orvaneworks.com";
VX.email = "support@orvaneworks.com";
VX.needsInputMask = false;
VX.zoomsupport = 1;
VX.priority = 0;

var CATEGORY = "1   G L O B A L   A D J U S T M E N T S";

// After the three ways of painting come the drawing and painting media:
// each lays the regions (or, for pencil, the edges) down in its medium.
var MODES = ["Combined", "Base", "Edges", "Pencil", "Pastel", "Oil", "Watercolor"];
var EDGE_TYPES = ["Color Edge - Normal", "Color Edge - Fine", "Color Line - Normal", "Color Line - Fine",
                  "Mono Edge - Normal", "Mono Edge - Fine", "Mono Line - Normal", "Mono Line - Fine"];
// The engine numbers its line styles by bits (1 mono, 2 line, 4 fine); the
// list above is ordered fine, line, mono.
var ENGINE_EDGE_STYLE = [0, 4, 2, 6, 1, 5, 3, 7];
var CURVES = ["Lighter", "Darker", "Negative", "Light Contrast", "Medium Contrast", "Medium Contrast II",
              "Strong Contrast", "Strong Contrast II"];
var TONE_COLORS = [[0, 0, 0, 0], [54, 27, 9, 100], [170, 135, 136, 180], [255, 255, 255, 255]];

function slider(group, name, min, max, value, format, tooltip) {
    VX.addParameter(group, name, "slider", tooltip);
    VX.setParameter(group, name, min, max, value, format);
}

function usage(group, name, on, tooltip) {
    VX.addParameter(group, name, "usagecheckbox", tooltip);
    VX.setParameter(group, name, 0, 1, on, "%3.0f");
}

function list(group, name, choices, current, style, tooltip) {
    VX.addParameter(group, name, "list", tooltip);
    VX.setParameter(group, name, choices, current, style);
}

function setupFilter() {
    VX.addUICategory(CATEGORY, "The painting, its edges and its finish");

    VX.addUIGroup(CATEGORY, "Facetra Mode", "What the picture is made of", true, true);
    // Always on: the mode is part of every run.
    VX.addParameter("Facetra Mode", "Use Mode", "usagecheckbox", "");
    VX.setParameter("Facetra Mode", "Use Mode", 1, 1, 1, "%3.0f");
    list("Facetra Mode", "Mode", MODES, "Combined", "radio button",
         "Regions with edges, the regions alone, the edges alone, or a drawing or painting medium");

    VX.addUIGroup(CATEGORY, "Facetra", "Flat regions and the detail kept in them", true, true);
    usage("Facetra", "Use Facetra", 1, "Paint the picture in flat regions");
    list("Facetra", "Colorspace", ["RGB", "YCbCr"], "RGB", "combobox",
         "YCbCr lets colours follow larger shapes than brightness");
    slider("Facetra", "Facetra Size", -1, 1, 0, "%5.2f", "Size of the flat regions");
    slider("Facetra", "Feature Boost", -1, 1, 0, "%5.2f", "Keeps smaller colour differences as features");
    slider("Facetra", "Details Strength", 0, 1, 0, "%5.2f", "Brings fine detail back into the regions");
    slider("Facetra", "Details Boost", 0.2, 5, 1, "%5.2f", "Lifts faint detail");
    slider("Facetra", "Details Size", 0, 1, 0.2, "%5.2f", "Scale of the detail brought back");
    slider("Facetra", "Remove Small", 0, 1, 0, "%5.2f", "Drops detail smaller than this");
    slider("Facetra", "Remove Weak", 0, 1, 0.1, "%5.2f", "Drops detail fainter than this");

    VX.addUIGroup(CATEGORY, "Adjust", "Tone and colour of the photograph before it is painted", true, true);
    usage("Adjust", "Use Adjust", 1, "Adjust tone and colour");
    slider("Adjust", "Brightness", -1, 1, 0, "%5.2f", "Lightens or darkens the mid-tones");
    slider("Adjust", "Contrast", 0, 2, 1, "%5.2f", "Spreads or flattens the tones");
    slider("Adjust", "Saturation", 0, 2, 1, "%5.2f", "Strength of the colours");
    slider("Adjust", "Saturation Boost", 0.2, 5, 1, "%5.2f", "Lifts weak colours more than strong ones");
    slider("Adjust", "Dynamics", -1, 1, 0, "%5.2f", "Evens out light and shade");
    slider("Adjust", "Structure", 0, 2, 1, "%5.2f", "Local contrast of shapes");
    slider("Adjust", "Structure Boost", 0.2, 5, 1, "%5.2f", "Lifts faint structure");

    VX.addUIGroup(CATEGORY, "Edges", "The lines drawn along the shapes", true, true);
    usage("Edges", "Use Edges", 1, "Draw edges");
    list("Edges", "Edge Type", EDGE_TYPES, "Color Edge - Normal", "combobox", "Colour or mono, soft edge or thin line");
    VX.addParameter("Edges", "Inverse Color", "checkbox", "Light lines on dark");
    VX.setParameter("Edges", "Inverse Color", 0, 1, 0, "%3.0f");
    slider("Edges", "Edge Strength", -1, 1, 0, "%5.2f", "Darkness of the lines");
    slider("Edges", "Facetra Edge", 0, 1, 0.3, "%5.2f", "Width of the lines");
    slider("Edges", "Reduce Weak", 0, 100, 10, "%3.0f", "Drops edges of lower contrast (percent)");
    slider("Edges", "Reduce Small", 0, 1, 0.2, "%5.2f", "Drops short line pieces");
    slider("Edges", "Fatten Edge", 0, 5, 0, "%5.2f", "Thickens the lines (pixels)");

    VX.addUIGroup(CATEGORY, "Curve Tool", "A tone curve over the result", true, true);
    usage("Curve Tool", "Use Curve Tool", 0, "Apply the tone curve");
    list("Curve Tool", "Curves", CURVES, "Medium Contrast", "combobox", "Start from a prepared curve");
    VX.addParameter("Curve Tool", "Control Points", "curvetool", "Drag the points to shape the curve");

    VX.addUIGroup(CATEGORY, "Color Temperature", "Warms or cools the result", true, true);
    usage("Color Temperature", "Use Color Temperature", 0, "Change the colour temperature");
    slider("Color Temperature", "Temperature", -1, 1, 0, "%5.2f", "Cooler to the left, warmer to the right");
    slider("Color Temperature", "Vibrance", -1, 1, 0, "%5.2f", "Less or more colour");

    VX.addUIGroup(CATEGORY, "Vignette", "Darkens or lightens the picture towards its sides", true, true);
    usage("Vignette", "Use Vignette", 0, "Apply the vignette");
    VX.addParameter("Vignette", "Center", "centerselect", "Centre of the vignette");
    VX.setParameter("Vignette", "Center", 0.5, 0.5, 0, "");
    slider("Vignette", "Vignette Strength", -1, 1, -0.2, "%5.2f", "Below 0 darkens, above 0 lightens");
    slider("Vignette", "Vignette Size", 0, 1, 0.37, "%5.2f", "Distance from the centre where it starts");
    slider("Vignette", "Vignette Transition", 0, 1, 0.6, "%5.2f", "Width of the fall-off");
    slider("Vignette", "Vignette Curvature", 0, 1, 0.5, "%5.2f", "0 follows the picture's shape, 1 is round");

    VX.addUIGroup(CATEGORY, "Quad Tone", "Tones the picture with four colours from dark to light", true, true);
    usage("Quad Tone", "Use Quad Tone", 0, "Apply the quad tone");
    for (var i = 0; i < 4; ++i) {
        var c = TONE_COLORS[i];
        var name = "Color " + (i + 1);
        VX.addParameter("Quad Tone", name, "colorbtn", "Colour of stop " + (i + 1));
        VX.setParameter("Quad Tone", name, c[0], c[1], c[2], "");
        slider("Quad Tone", name + " Region", 0, 255, c[3], "%3.0f", "Brightness at which this colour sits");
    }
    slider("Quad Tone", "Tone Strength", 0, 1, 0.75, "%5.2f", "How much of the toned picture shows");

    VX.addUIGroup(CATEGORY, "Transparency", "Lets the photograph show through", true, true);
    usage("Transparency", "Use Transparency", 0, "Blend with the photograph");
    slider("Transparency", "Overall Transparency", 0, 1, 0, "%5.2f", "Share of the photograph in the result");
    selectiveSetup();
}

function value(group, name) {
    return VX.value(group, name);
}

function isOn(group, name) {
    return VX.value(group, name) != 0;
}

function indexOf(choices, text, fallback) {
    for (var i = 0; i < choices.length; ++i) {
        if (choices[i] == text)
            return i;
    }
    return fallback;
}

// Hue in degrees, saturation and value 0..1.
function toHsv(red, green, blue) {
    var r = red / 255, g = green / 255, b = blue / 255;
    var max = Math.max(r, g, b), min = Math.min(r, g, b), d = max - min;
    var h = 0;
    if (d > 0) {
        if (max == r)
            h = 60 * (((g - b) / d) % 6);
        else if (max == g)
            h = 60 * ((b - r) / d + 2);
        else
            h = 60 * ((r - g) / d + 4);
    }
    if (h < 0)
        h += 360;
    return [h, max > 0 ? d / max : 0, max];
}

function clamp(v, lo, hi) {
    return Math.min(hi, Math.max(lo, v));
}

function adjustStage() {
    VX.prepareEffect("f4adjust");
    VX.setValue("brightness", value("Adjust", "Brightness"));
    VX.setValue("contrast", value("Adjust", "Contrast") - 1);
    VX.setValue("saturation", value("Adjust", "Saturation"));
    VX.setValue("satBoost", value("Adjust", "Saturation Boost"));
    VX.setValue("adaptExp", 0.75 * value("Adjust", "Dynamics"));
    VX.setValue("strength", 0.15 * value("Adjust", "Structure"));
    VX.setValue("boost", value("Adjust", "Structure Boost"));
    VX.setValue("sharpen", 0);
    VX.setValue("amount", 1);
}

// The slider values sit around 0; the engine wants sizes and strengths that
// give a clear painting at the record's defaults.
function mainStage(regions, edges, medium) {
    VX.prepareEffect("f4facet");
    VX.setValue("proMode", regions && edges ? 0 : (regions ? 1 : 2));
    VX.setValue("facetColorSpace", VX.choice("Facetra", "Colorspace") == "YCbCr" ? 1 : 0);
    VX.setValue("facetraSize", 0.5 + 0.35 * value("Facetra", "Facetra Size"));
    VX.setValue("sharpRad", 0.25 * Math.pow(3, -value("Facetra", "Feature Boost")));
    VX.setValue("contrast", 0.05);
    VX.setValue("sat", 0.2);
    VX.setValue("satGamma", 1);
    // Pencil, pastel and watercolour lay their own texture over flat regions;
    // oil keeps the detail its strokes are painted over.
    VX.setValue("detailsK", medium > 0 && medium != OIL_MEDIUM ? 0 : 1.5 * value("Facetra", "Details Strength"));
    VX.setValue("detailsBoost", value("Facetra", "Details Boost"));
    VX.setValue("detailsSize", value("Facetra", "Details Size"));
    VX.setValue("detailsRemoveSmall", value("Facetra", "Remove Small"));
    VX.setValue("detailsRemoveWeak", value("Facetra", "Remove Weak"));
    VX.setValue("edgeMode", ENGINE_EDGE_STYLE[indexOf(EDGE_TYPES, VX.choice("Edges", "Edge Type"), 0)]);
    VX.setValue("edgeStrength", 1 + 0.9 * value("Edges", "Edge Strength"));
    VX.setValue("facetraEdge", value("Edges", "Facetra Edge"));
    VX.setValue("reduceWeak", value("Edges", "Reduce Weak"));
    VX.setValue("reduceSmall", value("Edges", "Reduce Small"));
    VX.setValue("fatten", value("Edges", "Fatten Edge"));
    VX.setValue("invert", isOn("Edges", "Inverse Color") ? 1 : 0);
}

// The curve comes from the panel's curve tool, which hands it to the plug-in.
function curveStage() {
    VX.prepareEffect("f4curve");
}

function temperatureStage() {
    VX.prepareEffect("f4temperature");
    VX.setValue("temperature", value("Color Temperature", "Temperature"));
    VX.setValue("saturation", value("Color Temperature", "Vibrance"));
}

// A centre outside the picture reads as its middle.
function centerPart(component) {
    var v = VX.colorValue("Vignette", component, "Center");
    return v > 0 && v <= 1 ? v : 0.5;
}

function vignetteStage() {
    VX.prepareEffect("f4vignette");
    VX.setValue("vignettePosX", centerPart("red"));
    VX.setValue("vignettePosY", centerPart("green"));
    VX.setValue("vignetteStrength", -value("Vignette", "Vignette Strength"));
    VX.setValue("vignetteSize", value("Vignette", "Vignette Size"));
    VX.setValue("vignetteFreeParam1", 0.05 + value("Vignette", "Vignette Transition"));
    VX.setValue("vignetteRoundness", value("Vignette", "Vignette Curvature"));
}

function toneStage() {
    VX.prepareEffect("f4tone");
    for (var i = 1; i <= 4; ++i) {
        var name = "Color " + i;
        var hsv = toHsv(VX.colorValue("Quad Tone", "red", name), VX.colorValue("Quad Tone", "green", name),
                        VX.colorValue("Quad Tone", "blue", name));
        VX.setValue("c" + i + "Hue", hsv[0]);
        VX.setValue("c" + i + "Sat", hsv[1]);
        VX.setValue("c" + i + "Val", hsv[2]);
        VX.setValue("c" + i + "Pos", clamp(value("Quad Tone", name + " Region") / 255, 0, 1));
    }
    VX.setValue("numOfColors", 4);
    VX.setValue("balance", 0);
    VX.setValue("toneStrength", value("Quad Tone", "Tone Strength"));
}

// Clean-up: dust and spots go before anything else touches the photograph.
// At the smallest "Facetra Size" the regions would be the photograph's own
// pixels, so without edges nothing is painted and the detail sliders sharpen
// the photograph instead ("Details Boost" above 1 adds detail).
function keepsPhotograph(edges) {
    return value("Facetra", "Facetra Size") <= -1 && !edges
        && indexOf(MODES, VX.choice("Facetra Mode", "Mode"), 0) < PENCIL_MODE;
}

function sharpening(edges) {
    return keepsPhotograph(edges) ? value("Facetra", "Details Strength") * Math.max(0, value("Facetra", "Details Boost") - 1) : 0;
}

function cleanupStage(edges) {
    VX.prepareEffect("f4cleanup");
    VX.setValue("speckSize", value("Facetra", "Remove Small"));
    VX.setValue("speckContrast", 0.02 + 0.2 * (1 - value("Facetra", "Remove Weak")));
    VX.setValue("detailAmount", sharpening(edges));
    VX.setValue("detailSize", value("Facetra", "Details Size"));
    VX.setValue("noiseThreshold", 3);
}

// Runs the stages one after another, each on the result of the one before
// unless it picks its inputs itself (it answers true; it gets the step
// numbers so far); the last writes the output, or, with transparency (or
// nothing to do), a blend of the untouched input with the last result does.
function runStages(stages, transparency) {
    var last = 0, done = [];
    for (var i = 0; i < stages.length; ++i) {
        if (!stages[i](done) && last > 0)
            VX.useOutputOf(last);
        if (i == stages.length - 1 && !transparency)
            return VX.applyFinalEffect();
        last = VX.applyEffect();
        done.push(last);
    }
    VX.prepareEffect("f4merge");
    VX.setValue("opacity", last > 0 ? 1 - value("Transparency", "Overall Transparency") : 0);
    VX.useSteps([0, last]);
    return VX.applyFinalEffect();
}

// ---- Drawing and painting media ----
// Engine numbers of the media, by the modes' order from "Pencil" on.
var MEDIA = [1, 2, 3, 4];
var PENCIL_MODE = 3;
var OIL_MEDIUM = 3;

// In a medium, the detail sliders shape its strokes rather than bring detail
// back into the regions: "Details Strength" the texture (hatching, chalk
// grain, brush relief, granulation), "Details Size" the stroke width and
// "Details Boost" its length.
function mediumStage(medium, photoStep, lines, done) {
    VX.prepareEffect("f4medium");
    VX.setValue("medium", medium);
    VX.setValue("texture", value("Facetra", "Details Strength"));
    VX.setValue("strokeWidth", value("Facetra", "Details Size"));
    VX.setValue("strokeLength", value("Facetra", "Details Boost"));
    VX.setValue("lines", lines ? 1 : 0);
    VX.setValue("invert", isOn("Edges", "Inverse Color") ? 1 : 0);
    // The photograph as adjusted, and the painting (or drawing) so far.
    VX.useSteps([photoStep >= 0 ? done[photoStep] : 0, done.length > 0 ? done[done.length - 1] : 0]);
    return true;
}
// ---- end of the media ----

function doFilter() {
    var mode = indexOf(MODES, VX.choice("Facetra Mode", "Mode"), 0);
    var medium = mode >= PENCIL_MODE ? MEDIA[mode - PENCIL_MODE] : 0;
    var facetra = isOn("Facetra", "Use Facetra") && mode != 2;
    var edges = isOn("Edges", "Use Edges") && mode != 1;
    // Pencil draws its own tone over the edges alone.
    var regions = facetra && mode != PENCIL_MODE && !keepsPhotograph(edges);
    var stages = [];
    if (facetra && (value("Facetra", "Remove Small") > 0 || sharpening(edges) > 0))
        stages.push(function () { cleanupStage(edges); });
    if (isOn("Adjust", "Use Adjust"))
        stages.push(adjustStage);
    var photoStep = stages.length - 1;
    if (regions || edges)
        stages.push(function () { mainStage(regions, edges, medium); });
    if (medium > 0) {
        var painted = regions || edges;
        stages.push(function (done) { return mediumStage(medium, photoStep, painted && !regions, done); });
    }
    if (isOn("Curve Tool", "Use Curve Tool"))
        stages.push(curveStage);
    if (isOn("Color Temperature", "Use Color Temperature"))
        stages.push(temperatureStage);
    if (isOn("Vignette", "Use Vignette"))
        stages.push(vignetteStage);
    if (isOn("Quad Tone", "Use Quad Tone"))
        stages.push(toneStage);
    selectiveStages(stages);
    runStages(stages, isOn("Transparency", "Use Transparency"));
}

// ---- Selective adjustments -------------------------------------------------
// Painted with the brush over the finished picture: each tool has its own
// mask (the program's mask slots 1 Dodge, 2 Burn, 3 Color, 4 Detail,
// 5 Smooth, 6 Brush Out) and, for the tools that show the strength slider,
// its own strength, which the panel files under the tool's name while the
// tool is chosen. A tool whose mask was never made passes the picture on.

VX.effectsused = VX.effectsused.concat(["f4seldodgeadj", "f4seldodge", "f4selburnadj", "f4selburn", "f4seldetailadj",
                                        "f4seldetail", "f4selsmoothadj", "f4selsmooth", "f4rgb2gray", "f4gray2rgb",
                                        "f4selcolor", "f4brushout"]);

var SELECTIVE_CATEGORY = "2   S E L E C T I V E   T O O L S";
var SELECTIVE_GROUP = "Selective Adjustments";

// Grey of the picture so far, with the photograph's colour share given.
function greyOf(last, colourShare) {
    VX.prepareEffect("f4rgb2gray");
    if (last > 0)
        VX.useOutputOf(last);
    var grey = VX.applyEffect();
    VX.prepareEffect("f4gray2rgb");
    VX.setValue("colorFromOrigImage", colourShare);
    VX.useOutputOf(grey);
    return VX.applyEffect();
}

// mask: the tool's mask slot; key: where the panel files its strength, 0
// meaning never set; zeroMeans: the strength used for a tool never set;
// changed: the picture so far as the tool changes it, as a step.
var SELECTIVE_TOOLS = [
    {mask: 1, key: "Dodge", zeroMeans: 0.2, blend: "f4seldodge", changed: function (last, s) {
        return adjusted(last, "f4seldodgeadj", {brightness: s, saturation: -0.25 * s}); }},
    {mask: 2, key: "Burn", zeroMeans: 0.2, blend: "f4selburn", changed: function (last, s) {
        return adjusted(last, "f4selburnadj", {brightness: -s, saturation: 0.25 * s}); }},
    // Color paints the photograph's own colours back into the picture.
    {mask: 3, key: "Color", zeroMeans: 1, blend: "f4selcolor", changed: function (last, s) {
        return greyOf(last, 1); }},
    {mask: 4, key: "Details", zeroMeans: 0, blend: "f4seldetail", changed: function (last, s) {
        return adjusted(last, "f4seldetailadj", {detailL1: 2 * s, detailL2: s}); }},
    {mask: 5, key: "Smooth", zeroMeans: 0.2, blend: "f4selsmooth", changed: function (last, s) {
        return adjusted(last, "f4selsmoothadj", {detailL1: s, detailL2: 0.5 * s}); }},
    // Brush Out takes the colour out.
    {mask: 6, key: "Brush Out", zeroMeans: 1, blend: "f4brushout", changed: function (last, s) {
        return greyOf(last, 0); }}
];

function adjusted(last, effect, values) {
    VX.prepareEffect(effect);
    for (var name in values)
        VX.setValue(name, values[name]);
    if (last > 0)
        VX.useOutputOf(last);
    return VX.applyEffect();
}

function selectiveSetup() {
    VX.addUICategory(SELECTIVE_CATEGORY, "Adjustments painted onto parts of the picture");
    // Not kept in presets: the tools work through masks painted on one photograph.
    VX.addUIGroup(SELECTIVE_CATEGORY, SELECTIVE_GROUP, "Choose a tool, set its strength and paint where it applies",
                  false, true);
    VX.addParameter(SELECTIVE_GROUP, "Selective Tool", "list", "The adjustment the brush paints");
    VX.setParameter(SELECTIVE_GROUP, "Selective Tool", ["Dodge", "Burn", "Color", "Detail", "Smooth", "Brush Out"],
                    "Dodge", "radio button");
    VX.setSpecial(SELECTIVE_GROUP, "Selective Tool", "grouped horizontal noreset");
    VX.addParameter(SELECTIVE_GROUP, "Overall Strength", "slider", "Strength of the chosen tool");
    VX.setParameter(SELECTIVE_GROUP, "Overall Strength", 0, 1, 0.2, "%5.2f");
    VX.addParameter(SELECTIVE_GROUP, "Mask Tools", "brushtool", "Paint, erase and reset the chosen tool's mask");
    // The smart brush paints the same mask at full strength along the picture's edges.
    VX.addParameter(SELECTIVE_GROUP, "Smart Brush", "smartmasktool",
                    "<p>Full strength, stopping at the picture's edges; the eraser takes the tool away.</p>");
    // Hard-edged brushes of the same mask: keep applies the tool in full, cut takes it away, compute applies
    // it at half strength; the fill fills an outline drawn with them, the gradient fades the tool along a line.
    VX.addParameter(SELECTIVE_GROUP, "Masking Tools", "masktools", "Keep, cut, compute, fill and gradient");
    VX.addParameter(SELECTIVE_GROUP, "Mask Preview", "maskpreview", "The chosen tool's mask");
}

function selectiveStrength(tool) {
    var s = VX.specialValue(tool.key);
    return s != 0 ? s : tool.zeroMeans;
}

// Each painted tool changes the picture so far, then blends the change over
// it through the tool's mask.
function selectiveStages(stages) {
    for (var i = 0; i < SELECTIVE_TOOLS.length; ++i) {
        var tool = SELECTIVE_TOOLS[i];
        if (!VX.checkMask(tool.mask) || selectiveStrength(tool) == 0)
            continue;
        stages.push((function (tool) {
            return function (done) {
                var last = done.length > 0 ? done[done.length - 1] : 0;
                var changed = tool.changed(last, selectiveStrength(tool));
                VX.prepareEffect(tool.blend);
                VX.setValue("opacity", 1);
                VX.setValue("invertMask", 0);
                VX.useSteps([last, changed]);
                return true;
            };
        })(tool));
    }
}
