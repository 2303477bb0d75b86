/*
 * Moves a zoom factor along a fixed ladder from 1/6 to 4 and turns factors into text. Both
 * directions match the current zoom to a step through equals(), since computed factors rarely hit
 * one exactly.
 */
#include "window/VxZoomSteps.h"

#include <algorithm>
#include <cmath>

namespace {

// The steps below 100 %, in ascending order.
const double kSmallSteps[] = {1.0 / 6, 0.2, 0.25, 1.0 / 3, 0.5};
const int kSmallCount = int(sizeof kSmallSteps / sizeof kSmallSteps[0]);

} // namespace

bool VxZoomSteps::equals(double zoom, double value)
{
    return std::fabs(zoom - value) <= 0.001;
}

double VxZoomSteps::zoomIn(double z)
{
    if (z >= 4.0)
        return z;
    if (z < 1.0) {
        // For example, 0.3334 matches 1/3 and gives 0.5; 0.5 is the last small step and gives 1.0.
        for (int i = 0; i < kSmallCount; ++i) {
            if (equals(z, kSmallSteps[i]))
                return i + 1 < kSmallCount ? kSmallSteps[i + 1] : 1.0;
        }
        // A zoom below 1/6 rises to 1/6; one between steps stays as it is.
        return std::max(kSmallSteps[0], z);
    }
    for (double step : {1.0, 2.0, 3.0}) {
        if (equals(z, step))
            return step + 1.0;
    }
    return z;
}

double VxZoomSteps::zoomOut(double z, double fit)
{
    if (z <= fit)
        return z;
    if (z < 1.0) {
        // Starts at 1 because the smallest step has none below it.
        for (int i = 1; i < kSmallCount; ++i) {
            if (equals(z, kSmallSteps[i]))
                return kSmallSteps[i - 1];
        }
        return z;
    }
    if (equals(z, 1.0))
        return 0.5;
    for (double step : {2.0, 3.0, 4.0}) {
        if (equals(z, step))
            return step - 1.0;
    }
    // Above the ladder, 5.0 drops to 4.0, while 2.5 stays.
    return z > 4.0 ? 4.0 : z;
}

QString VxZoomSteps::namedStep(double zoom, double fit)
{
    static const struct {
        double value;
        const char *name;
    } named[] = {{1.0, "100%"}, {2.0, "200%"}, {3.0, "300%"}, {4.0, "400%"}, {0.5, "50%"}};
    for (const auto &step : named) {
        if (equals(zoom, step.value))
            return QLatin1String(step.name);
    }
    // Named steps win: a fit zoom of 0.5 reads "50%".
    return equals(zoom, fit) ? QStringLiteral("Fit") : QString();
}

QString VxZoomSteps::label(double zoom)
{
    return QStringLiteral("%1%").arg(100.0 * zoom, 5, 'f', 1, QLatin1Char(' '));
}
