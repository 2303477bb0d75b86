#include "window/VxThumbPool.h"

#include "window/VxThumbEngine.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// How much nicer than the window the render threads are: the window's
// painting and input come first, yet on a machine busy with other programs
// eight threads a step down still get nearly the share the window's own
// eight would (a larger step made the quick look slower than rendering on
// the window's thread there). The window's runs are kept clear by resume().
constexpr int kNicer = 1;

// Lowers the calling thread's priority (Linux keeps a nice value per thread).
void lowerThisThread()
{
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, thread);
    setpriority(PRIO_PROCESS, thread, current + kNicer);
}

} // namespace

VxThumbPool::VxThumbPool(std::function<bool()> heldBack) : m_heldBack(std::move(heldBack))
{
    // Threads stay for the life of the pool: each holds a set-up engine.
    m_pool.setExpiryTimeout(-1);
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
}

VxThumbPool::~VxThumbPool()
{
    clear();
    // Renders under way stop at their next progress report; the ends they
    // post go with this object.
    m_givingWay = true;
    waitForDone();
}

VxThumbEngine &VxThumbPool::threadEngine()
{
    if (!m_engines.hasLocalData()) {
        lowerThisThread();
        m_engines.setLocalData(new VxThumbEngine(&m_givingWay));
    }
    return *m_engines.localData();
}

void VxThumbPool::start(Job job)
{
    m_waiting.push_back(std::move(job));
    startWaiting();
}

void VxThumbPool::windowRunning()
{
    m_givingWay = true;
}

void VxThumbPool::resume()
{
    m_givingWay = false;
    startWaiting();
}

void VxThumbPool::startWaiting()
{
    while (!m_waiting.empty() && m_running < m_pool.maxThreadCount() && !m_givingWay
           && !(m_heldBack && m_heldBack())) {
        Job job = std::move(m_waiting.front());
        m_waiting.pop_front();
        ++m_running;
        m_pool.start([this, job = std::move(job)] {
            const bool finished = job(threadEngine());
            QMetaObject::invokeMethod(
                this, [this, unfinished = finished ? Job() : job] { ended(unfinished); }, Qt::QueuedConnection);
        });
    }
}

void VxThumbPool::ended(Job unfinished)
{
    --m_running;
    // A job that gave way goes first when the window's run is over.
    if (unfinished)
        m_waiting.push_front(std::move(unfinished));
    startWaiting();
}

void VxThumbPool::clear()
{
    m_waiting.clear();
}

void VxThumbPool::waitForDone()
{
    m_pool.waitForDone();
}
