#pragma once

#include "vxrecords.h"

#include <functional>

namespace vx {

// Reports a step's progress to the caller's callback as a share of the step's
// portion and remembers when the callback asked to stop.
class Progress {
public:
    explicit Progress(const VXProgressPart *part);

    // fraction of this step done, 0..1; false once the caller asked to stop.
    bool report(double fraction);
    bool stopped() const { return m_stopped; }

private:
    const VXProgressPart *m_part;
    bool m_stopped = false;
};

// Runs body(rowBegin, rowEnd) over [0, rows) on all cores, in chunks small
// enough that progress is reported every few percent between from and to.
// Returns false when the progress callback asked to stop.
bool parallelRows(int rows, Progress &progress, double from, double to,
                  const std::function<void(int, int)> &body);

// Runs body(first, last) over [0, count) on all cores, one piece of the range
// per task, in a single parallel loop: for work whose pieces must not wait
// for each other. The calling thread reports progress between from and to
// whenever it finishes a piece of its own, so callbacks stay on the caller's
// thread. Pieces not yet begun are skipped once the callback asked to stop;
// returns false then.
bool parallelPieces(int count, Progress &progress, double from, double to,
                    const std::function<void(int, int)> &body);

// Runs body(y0, y1) over rows [0, rows) on all cores, in bands of at most
// bandRows rows but a few bands per core: for work that reads rows beyond
// its band, which taller bands read fewer times over. Progress and stopping
// as parallelPieces.
bool parallelBands(int rows, int bandRows, Progress &progress, double from, double to,
                   const std::function<void(int, int)> &body);

} // namespace vx
