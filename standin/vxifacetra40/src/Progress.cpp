/*
 * Tells the caller how far a step has come and runs row or piece work on all cores, while
 * callbacks stay on the calling thread. A stop request is remembered, so later reports return
 * false without calling back. One runner works in chunks and reports between them; the others use
 * a single loop in which the calling thread reports as it finishes work.
 */
#include "Progress.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <atomic>
#include <thread>

namespace vx {

Progress::Progress(const VXProgressPart *part) : m_part(part) {}

bool Progress::report(double fraction)
{
    if (m_stopped)
        return false;
    if (!m_part || !m_part->callback)
        return true;
    // With a portion of 40 and a total of 100, a fraction of 0.5 calls back with 20 of 100. A
    // portion of 0 or less stands for the total.
    const double portion = m_part->portion > 0 ? m_part->portion : m_part->total;
    const int done = int(std::clamp(fraction, 0.0, 1.0) * portion);
    if (m_part->callback(done, m_part->total, m_part->context) == 0)
        m_stopped = true;
    return !m_stopped;
}

bool parallelRows(int rows, Progress &progress, double from, double to,
                  const std::function<void(int, int)> &body)
{
    if (rows <= 0)
        return progress.report(to);
    // About 25 reports per call: every 4 percent of the work at most.
    const int chunks = std::min(rows, 25);
    for (int c = 0; c < chunks; ++c) {
        // Each chunk begins where the one before ended, so no row is missed or done twice: 103
        // rows give 0 to 4, 4 to 8 and at last 98 to 103.
        const int begin = int(int64_t(rows) * c / chunks);
        const int end = int(int64_t(rows) * (c + 1) / chunks);
        // A few row bands per core rather than a task per row: each band sets
        // up its row buffers once.
        const double bands = std::min(end - begin, 2 * cv::getNumThreads());
        cv::parallel_for_(cv::Range(begin, end), [&](const cv::Range &r) { body(r.start, r.end); }, bands);
        if (!progress.report(from + (to - from) * (c + 1) / chunks))
            return false;
    }
    return true;
}

bool parallelPieces(int count, Progress &progress, double from, double to,
                    const std::function<void(int, int)> &body)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    cv::parallel_for_(cv::Range(0, count), [&](const cv::Range &r) {
        if (stop.load())
            return;
        body(r.start, r.end);
        // fetch_add returns the count before the addition, so this range is added again. The count
        // covers all threads.
        const int finished = done.fetch_add(r.end - r.start) + (r.end - r.start);
        if (std::this_thread::get_id() == caller && !progress.report(from + (to - from) * finished / count))
            stop.store(true);
    }, count);
    return !stop.load() && progress.report(to);
}

bool parallelBands(int rows, int bandRows, Progress &progress, double from, double to,
                   const std::function<void(int, int)> &body)
{
    // 2000 rows on 8 threads with bandRows 100 give 2000 / 32 = 62 rows a band and 33 bands, the
    // last one cut at row 2000. The lower limit of 1 avoids a division by zero below.
    const int height = std::max(1, std::min(bandRows, rows / (4 * cv::getNumThreads())));
    const int bands = (std::max(0, rows) + height - 1) / height;
    return parallelPieces(bands, progress, from, to, [&](int first, int last) {
        for (int band = first; band < last; ++band)
            body(band * height, std::min(rows, (band + 1) * height));
    });
}

} // namespace vx
