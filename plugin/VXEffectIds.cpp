/*
 * Defines the strings by which effects are recognised and the names from which library paths are
 * built. VXEffectDefaults compares lower-cased ids with them, so a capital letter in an effect id
 * here would never match.
 */
#include "VXEffectIds.h"

const QString RGBFACETRA4 = QStringLiteral("f4facet");
const QString ADJUST = QStringLiteral("f4adjust");
const QString CURVE = QStringLiteral("f4curve");
const QString VIGNETTE = QStringLiteral("f4vignette");
const QString FINISH = QStringLiteral("f4finish");
const QString BORDER = QStringLiteral("f4border");
const QString MERGE = QStringLiteral("f4merge");
const QString TONE = QStringLiteral("f4tone");
const QString DIFFUSION = QStringLiteral("f4diffusion");
const QString RGB2GRAY = QStringLiteral("f4rgb2gray");
const QString GRAY2RGB = QStringLiteral("f4gray2rgb");
const QString SELDODGE = QStringLiteral("f4seldodge");
const QString SELBURN = QStringLiteral("f4selburn");
const QString SELDETAIL = QStringLiteral("f4seldetail");
const QString SELSMOOTH = QStringLiteral("f4selsmooth");
// The ids with the adj suffix select different tables from those without it, so ids must be
// compared whole, not by prefix.
const QString SELDODGEADJ = QStringLiteral("f4seldodgeadj");
const QString SELBURNADJ = QStringLiteral("f4selburnadj");
const QString SELDETAILADJ = QStringLiteral("f4seldetailadj");
const QString SELSMOOTHADJ = QStringLiteral("f4selsmoothadj");
const QString BRUSHOUT = QStringLiteral("f4brushout");
const QString SELCOLOR = QStringLiteral("f4selcolor");
const QString SIMGRAIN = QStringLiteral("f4simgrain");
const QString TEMPERATURE = QStringLiteral("f4temperature");
const QString CLEANUP = QStringLiteral("f4cleanup");
const QString MEDIUM = QStringLiteral("f4medium");

// Given without prefix and extension, which libFolderFile adds: this one becomes
// libvxifacetra40.so.
const QString FACETDLL = QStringLiteral("vxifacetra40");
const QString MASKDLL = QStringLiteral("vxieffecta11");
