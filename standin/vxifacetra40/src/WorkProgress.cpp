/*
 * Cuts the rows into consecutive bands, runs each band in parallel and asks the callback after it
 * whether to go on.
 */
#include "WorkProgress.h"

#include <algorithm>

namespace vx {

bool inStrips(int rows, int bands, const WorkProgress &progress, double from, double to,
              const std::function<void(const cv::Range &)> &work)
{
    for (int band = 0; band < bands; ++band) {
        // Ten rows in four bands give 0-2, 2-5, 5-7 and 7-10.
        const cv::Range bandRows(rows * band / bands, rows * (band + 1) / bands);
        cv::parallel_for_(bandRows, work, std::max(1, std::min(bandRows.size(), cv::getNumThreads())));
        if (!progress(from + (to - from) * (band + 1) / bands))
            return false;
    }
    return true;
}

} // namespace vx
