/*
 * Stands in for an image-processing plug-in: applyEffect() snapshots its arguments into steps,
 * gives the output record a four-byte buffer if result is 1, and answers with result. The counters
 * allocated and released track those buffers, so a test can compare them to learn what came back
 * through deAlloc().
 */
#include "FakeEffectPlugin.h"

QStringList FakeEffectPlugin::effectNames()
{
    return {QStringLiteral("f4test"), QStringLiteral("f4other"), QStringLiteral("f4selburn"),
            QStringLiteral("f4selburnadj")};
}

QMap<QString, float> *FakeEffectPlugin::libParamsMap(QString effectId)
{
    // Only the named effect's own key goes back to its default. Keys of effects asked for earlier
    // stay, because one map serves them all.
    if (effectId == QLatin1String("f4test"))
        params.insert(QStringLiteral("amount"), 1.0f);
    else
        params.insert(QStringLiteral("radius"), 2.0f);
    return &params;
}

void FakeEffectPlugin::updateParamValue(QString, double) {}

int FakeEffectPlugin::applyEffect(QString effectId, VXEffectPluginIO *io)
{
    steps.append({effectId, io->input->inputs, io->input->masks, io->output->outputs, io->input->progress,
                  io->input->roi, io->input->specialCase, params});
    if (result == 1 && !io->output->outputs.isEmpty() && io->output->outputs.first()) {
        VXPImage *out = io->output->outputs.first();
        // A record that still has its buffer keeps it, so running into the same record again does
        // not raise allocated.
        if (!out->planes[0]) {
            out->planes[0] = new uint8_t[4];
            ++allocated;
        }
        out->width = out->fullWidth = 1;
        out->height = out->fullHeight = 1;
    }
    return result;
}

QString FakeEffectPlugin::errorString()
{
    return QStringLiteral("fake error");
}

void FakeEffectPlugin::deAlloc(VXPImage *image)
{
    if (image->planes[0]) {
        delete[] image->planes[0];
        ++released;
    }
    *image = VXPImage{};
}

int FakeEffectPlugin::uiFeedbackImage(VXQtImage *, VXUIFeedbackImageType)
{
    return 1;
}

bool FakeEffectPlugin::hasAdjustableMaskOutput(QString)
{
    return false;
}

void FakeEffectPlugin::setMaskFilename(QString fileName)
{
    maskFiles << fileName;
}

void FakeEffectPlugin::updateEvent(VXQPluginUpdateEventType type)
{
    events << type;
}

void FakeEffectPlugin::setCurve(QPolygon, VXCurveMode) {}

void FakeEffectPlugin::setPath(QString path, VXQPluginPathType)
{
    paths << path;
}

int FakeEffectPlugin::requirements()
{
    return 1;
}
