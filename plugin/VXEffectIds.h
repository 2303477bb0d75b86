#ifndef VXEFFECTIDS_H
#define VXEFFECTIDS_H

#include <QString>

// Effect ids this plug-in serves; all lower case.
extern const QString RGBFACETRA4;
extern const QString ADJUST;
extern const QString CURVE;
extern const QString VIGNETTE;
extern const QString FINISH;
extern const QString BORDER;
extern const QString MERGE;
extern const QString TONE;
extern const QString DIFFUSION;
extern const QString RGB2GRAY;
extern const QString GRAY2RGB;
extern const QString SELDODGE;
extern const QString SELBURN;
extern const QString SELDETAIL;
extern const QString SELSMOOTH;
extern const QString SELDODGEADJ;
extern const QString SELBURNADJ;
extern const QString SELDETAILADJ;
extern const QString SELSMOOTHADJ;
extern const QString BRUSHOUT;
extern const QString SELCOLOR;
extern const QString SIMGRAIN;
extern const QString TEMPERATURE;
extern const QString CLEANUP;
// Drawing and painting media (pencil, chalk, oil, watercolour).
extern const QString MEDIUM;

// Bare name of the processing engine library.
extern const QString FACETDLL;
// Bare name of the mask-loading library.
extern const QString MASKDLL;

#endif
