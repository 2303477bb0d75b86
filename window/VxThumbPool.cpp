#include "window/VxThumbPool.h"

#include "window/VxThumbEngine.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// How much nicer than the window the render threads are: enough that the
// window's run is served first, not so much that a busy machine starves them.
constexpr int kNicer = 5;

// Lowers the calling thread's priority (Linux keeps a nice value per thread).
void lowerThisThread()
{
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    const int current = getpriority(PRIO_PROCESS, thread);
    setpriority(PRIO_PROCESS, thread, current + kNicer);
}

} // namespace

VxThumbPool::VxThumbPool()
{
    // Threads stay for the life of the pool: each holds a set-up engine.
    m_pool.setExpiryTimeout(-1);
    m_pool.setMaxThreadCount(QThread::idealThreadCount());
}

VxThumbPool::~VxThumbPool()
{
    clear();
    waitForDone();
}

VxThumbEngine &VxThumbPool::threadEngine()
{
    if (!m_engines.hasLocalData()) {
        lowerThisThread();
        m_engines.setLocalData(new VxThumbEngine);
    }
    return *m_engines.localData();
}

void VxThumbPool::start(std::function<void(VxThumbEngine &)> job, int priority)
{
    m_pool.start([this, job = std::move(job)] { job(threadEngine()); }, priority);
}

void VxThumbPool::clear()
{
    m_pool.clear();
}

void VxThumbPool::waitForDone()
{
    m_pool.waitForDone();
}
