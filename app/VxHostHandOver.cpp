/*
 * Carries one host hand-over from opening its shared record to giving the answer back. run() opens
 * and locks the record, work() opens the planes and the profile, checks them and lets the window
 * work on them, and writeResult() turns the window's code into the host's status. A failure on the
 * way goes through fail(), which writes status and message straight into the record. The lock
 * flags note what was really taken, so that end(), run by Ending on every return, gives back
 * exactly that.
 */
#include "app/VxHostHandOver.h"

#include "app/VxImProc.h"
#include "app/VxStartup.h"
#include "app/VxTrace.h"
#include "handover/CVXIPCValidator.h"

#include <QApplication>
#include <QDateTime>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

const char *const kPlaneNames[3] = {IPC_SEGMENT_PLANE0, IPC_SEGMENT_PLANE1, IPC_SEGMENT_PLANE2};

void trace(const char *label, const QVariant &value)
{
    if (gVxTrace_p)
        gVxTrace_p->put(label, value);
}

void trace(const char *label, void *pointer)
{
    if (gVxTrace_p)
        gVxTrace_p->put(label, pointer);
}

// Hosts give 16-bit samples as 0..32768; a larger one counts as white, since
// the engine's tables end there.
void clampSixteenBitSamples(unsigned char *plane, const IPCParams2 &record)
{
    constexpr std::uint16_t white = 32768;
    for (std::int32_t y = 0; y < record.height; ++y) {
        // The row offset is computed in std::size_t, so a tall picture cannot overflow an int.
        // Samples go through memcpy because a row need not start at an even address. A sample of
        // 40000 becomes 32768; one of 32768 or less stays as it is.
        unsigned char *row = plane + std::size_t(y) * std::size_t(record.rowBytes);
        for (std::int32_t x = 0; x < record.width; ++x) {
            std::uint16_t sample;
            std::memcpy(&sample, row + 2 * std::size_t(x), sizeof sample);
            if (sample > white)
                std::memcpy(row + 2 * std::size_t(x), &white, sizeof white);
        }
    }
}

// Opens a segment the host made; null when it cannot be (the reason went to
// the trace and the standard error stream).
template <typename T>
std::unique_ptr<CVXIPC<T>> openSegment(const char *name)
{
    // Only a thrown int becomes null here. Anything else travels on through work() to the handlers
    // in run(), which report it to the host as a throw from the GUI.
    try {
        return std::make_unique<CVXIPC<T>>(name, 0);
    } catch (int) {
        return nullptr;
    }
}

} // namespace

// Runs VxHostHandOver::end() on every way out of a hand-over.
class VxHostHandOver::Ending {
public:
    explicit Ending(VxHostHandOver &handOver)
        : m_handOver(handOver)
    {
    }
    ~Ending() { m_handOver.end(); }
    Ending(const Ending &) = delete;
    Ending &operator=(const Ending &) = delete;

private:
    VxHostHandOver &m_handOver;
};

VxHostHandOver::VxHostHandOver(QApplication &app, VxHostWindow::Maker makeWindow, std::function<void()> whenShown)
    : m_app(app)
    , m_makeWindow(std::move(makeWindow))
    , m_whenShown(std::move(whenShown))
{
    // Stays all zero until work() copies the host's parameters in.
    std::memset(&m_params, 0, sizeof m_params);
}

VxHostHandOver::~VxHostHandOver() = default;

// Used before the record is held and known to be current, so it writes nothing into it: the answer
// goes to the trace, the standard error stream and the exit code only.
int VxHostHandOver::refuse(const std::string &why)
{
    trace("VQ-Main(), hand-over refused", QString::fromStdString(why));
    std::fprintf(stderr, "Orvane Facetra 4: %s\n", why.c_str());
    return -1;
}

int VxHostHandOver::run()
{
    // Declared first, so its destructor runs after everything below, including writeResult(). The
    // record is therefore complete before end() releases the lock and closes the segment.
    Ending ending(*this);
    trace("VQ-Main(), get param from IPC", "begin");
    try {
        m_param = std::make_unique<CVXIPC<IPCParams2>>(IPC_SEGMENT_PARAM, 0);
    } catch (...) {
        return refuse("no hand-over from a host was found.");
    }
    // The count is checked before data() is read as a record, because a segment of another size
    // would make the fields below meaningless.
    const std::string recordProblem = CVXIPCValidator::checkRecord(m_param->count());
    if (!recordProblem.empty())
        return refuse(recordProblem);
    if (!m_param->lock()) {
        // Another program is at work on this hand-over; its files stay.
        m_param->keepFiles();
        return refuse("the hand-over is in use by another program (process "
                      + std::to_string(m_param->lockOwner()) + "); this one stops.");
    }
    // From here on end() deletes the segment files and unlocks the record; before this line it
    // does neither.
    m_paramLocked = true;
    // Holding the lock does not prove the hand-over is still new: a program that held it earlier
    // deletes the files before it unlocks. Since end() still calls removeFiles() on this path,
    // keepFiles() has to come before the return.
    if (!m_param->filesPresent()) {
        // The names may already belong to the next hand-over.
        m_param->keepFiles();
        return refuse("this hand-over was already taken by another program; this one stops.");
    }
    IPCParams2 &record = *m_param->data();
    trace("VQ-Main(), get param from IPC - end", static_cast<void *>(&record));

    Outcome outcome = Outcome::Failed;
    try {
        // A thrown text reaches the host as it is. Any other exception gets a general message and
        // also a deferred report. In both cases the window goes first, so nothing works on the
        // planes any more when the failure is recorded.
        outcome = work();
    } catch (const char *text) {
        m_window.reset();
        outcome = fail(record, text);
    } catch (...) {
        m_window.reset();
        deferReport(2007, QStringLiteral("Unknown Exception from GUI"), QString());
        outcome = fail(record, "unknown throw from GUI");
    }
    // writeResult() is skipped after a failure, as it would replace the status and message fail()
    // has just written. A cancelled window is not a failure here: the status says cancelled and
    // the exit code is 0.
    if (outcome == Outcome::Failed)
        return -1;
    writeResult(record);
    trace("VQ-Main() Tonavo5 - end", QDateTime::currentDateTime().toString());
    return 0;
}

VxHostHandOver::Outcome VxHostHandOver::work()
{
    IPCParams2 &record = *m_param->data();

    trace("VQ-Main(), get image from IPC", "begin");
    for (int k = 0; k < 3; ++k) {
        m_planes[k] = openSegment<unsigned char>(kPlaneNames[k]);
        if (!m_planes[k])
            return segmentFailed(record, kPlaneNames[k]);
    }
    // Locking starts only when all three planes are open. If plane 1 is held elsewhere, the flags
    // read true, false, false, and end() unlocks plane 0 alone.
    for (int k = 0; k < 3; ++k) {
        if (!m_planes[k]->lock())
            return fail(record, "an image plane is held by another process");
        m_planeLocked[k] = true;
    }

    if (!verifyMemory(record)) {
        deferReport(2005, QStringLiteral("IPC Memory Verify Failed"), QString());
        return fail(record, "IPC memory verify fail");
    }

    trace("VQ-Main(), get color profile from IPC", "begin");
    m_icc = openSegment<unsigned char>(IPC_SEGMENT_SRC_ICC);
    if (!m_icc)
        return segmentFailed(record, IPC_SEGMENT_SRC_ICC);
    trace("VQ-Main(), get color profile from IPC - end", static_cast<void *>(m_icc->data()));
    // The profile's stated size is compared with the bytes really in the segment before the
    // pointer is passed on. The holder keeps that pointer, not a copy, so m_icc has to stay open
    // for as long as the window may convert colours.
    const std::string iccProblem = CVXIPCValidator::checkIcc(record, m_icc->payloadBytes());
    if (!iccProblem.empty()) {
        trace("VQ-Main(), get color profile from IPC", QString::fromStdString(iccProblem));
        return fail(record, iccProblem.c_str());
    }
    if (gVxLib_p)
        gVxLib_p->setSourceICCData(record.iccSize > 0 ? m_icc->data() : nullptr, record.iccSize);

    if (record.imageType != IPC_IMAGE_8BIT && record.imageType != IPC_IMAGE_16BIT) {
        deferReport(2006, QStringLiteral("Unsupported image type"), QString::number(record.imageType));
        return fail(record, "Unsupported image type");
    }

    // Has to precede the clamping, which walks height rows of rowBytes each and writes into them,
    // trusting the record's figures.
    const std::string planeProblem = CVXIPCValidator::checkPlanes(
        record, m_planes[0]->payloadBytes(), m_planes[1]->payloadBytes(), m_planes[2]->payloadBytes());
    if (!planeProblem.empty()) {
        trace("VQ-Main(), get image from IPC", QString::fromStdString(planeProblem));
        return fail(record, planeProblem.c_str());
    }
    if (record.imageType == IPC_IMAGE_16BIT) {
        for (auto &plane : m_planes)
            clampSixteenBitSamples(plane->data(), record);
    }

    // The window starts from this copy. The record's own parameters change only in writeResult()
    // with code 0, so after a cancel the host finds the values it sent.
    std::memcpy(&m_params, &record.params, sizeof m_params);
    const bool showWindow = record.showWindow != 0;
    m_window = m_makeWindow(VxHostWindow::Picture{{m_planes[0]->data(), m_planes[1]->data(), m_planes[2]->data()},
                                                  record.rowBytes, record.width, record.height,
                                                  record.imageType == IPC_IMAGE_16BIT, &m_params, !showWindow});

    // A preset run ends in this block: no window is shown, no event filter is installed and no
    // event loop starts, whatever showWindow says. The segment is open only within the block, so
    // the text is turned into a QString before it closes.
    if (record.exchangePreset != 0) {
        const std::unique_ptr<CVXIPC<char>> preset = openSegment<char>(IPC_SEGMENT_XCHG_PRESET);
        if (!preset) {
            m_window.reset();
            return segmentFailed(record, IPC_SEGMENT_XCHG_PRESET);
        }
        const std::string presetProblem = CVXIPCValidator::checkPreset(preset->data(), preset->count());
        if (!presetProblem.empty()) {
            m_window.reset();
            return fail(record, presetProblem.c_str());
        }
        m_window->applyExchangedPreset(QString::fromLatin1(preset->data()));
        return Outcome::Finished;
    }

    QWidget *widget = m_window->widget();
    if (showWindow) {
        trace("VQ-Main(), show window", "begin");
        // Clears the full-screen bit alone, so a maximized window stays maximized.
        if (widget->windowState() & Qt::WindowFullScreen)
            widget->setWindowState(widget->windowState() & ~Qt::WindowFullScreen);
        widget->show();
        widget->raise();
        trace("VQ-Main(), show window", "end");
        if (m_whenShown)
            m_whenShown();
    }
    // Qt drops an event filter when the filter object is destroyed, so resetting m_window later
    // needs no matching removal.
    m_app.installEventFilter(widget);
    // The native handle is asked for after show(), since it may be null before. The display
    // profile depends on where the window is, so it too is looked up only for a window on screen.
    if (showWindow && widget->windowHandle()) {
        if (gVxLib_p)
            gVxLib_p->setDeviceICCData(widget->windowHandle());
        m_window->setDevicePixelRatio(float(widget->windowHandle()->devicePixelRatio()));
    }
    // A false answer still counts as finished: the window's errorCode() then tells writeResult()
    // what the host is to hear.
    if (m_window->prepare(showWindow)) {
        if (!showWindow) {
            m_window->handBack();
        } else if (widget->isVisible()) {
            // Only while the window is there: the first runs let events
            // through, so the user may already have answered, and the loop
            // would then wait for a window that is gone.
            trace("VQ-Main(), app.exec()", "begin");
            m_app.exec();
            trace("VQ-Main(), app.exec()", "end");
        }
    }
    return Outcome::Finished;
}

// A record flag of 1 adds a check of plane 0 ahead of the others; the check of all three planes
// runs with any flag. Once the first has failed the second is skipped, so the trace gets one set
// of entries.
bool VxHostHandOver::verifyMemory(IPCParams2 &record)
{
    bool intact = true;
    if (record.verifyMemory == 1 && !m_planes[0]->memVerify()) {
        trace("VQ-Main(), memVerify(), p0_p", static_cast<void *>(m_planes[0]->data()));
        intact = false;
    }
    if (intact && !(m_planes[0]->memVerify() && m_planes[1]->memVerify() && m_planes[2]->memVerify())) {
        trace("VQ-Main(), memVerify(), p0_p", static_cast<void *>(m_planes[0]->data()));
        trace("VQ-Main(), memVerify(), p1_p", static_cast<void *>(m_planes[1]->data()));
        trace("VQ-Main(), memVerify(), p2_p", static_cast<void *>(m_planes[2]->data()));
        intact = false;
    }
    return intact;
}

// Answers Failed so that callers can record the reason and leave in one statement. The record's
// lock must be held.
VxHostHandOver::Outcome VxHostHandOver::fail(IPCParams2 &record, const char *message)
{
    record.status = IPC_STATUS_ERROR;
    ipcSetMessage(record, message);
    return Outcome::Failed;
}

VxHostHandOver::Outcome VxHostHandOver::segmentFailed(IPCParams2 &record, const char *name)
{
    // Reported as any other failure inside the hand-over, with the segment named.
    const std::string what = std::string("the hand-over segment ") + name + " cannot be opened";
    deferReport(2007, QStringLiteral("Unknown Exception from GUI"), QString::fromStdString(what));
    return fail(record, ("unknown throw from GUI: " + what).c_str());
}

void VxHostHandOver::writeResult(IPCParams2 &record)
{
    // No window counts as -1 and so ends as an error. Only code 0 copies parameters back; code 1
    // changes nothing but the status.
    const int code = m_window ? m_window->errorCode() : -1;
    trace("VQ-main(), errorCode", code);
    if (code == 0) {
        record.status = IPC_STATUS_DONE;
        std::memcpy(&record.params, &m_window->currentParams(), sizeof record.params);
    } else if (code == 1) {
        record.status = IPC_STATUS_CANCELLED;
    } else {
        record.status = IPC_STATUS_ERROR;
        ipcSetMessage(record, "unknown error from GUI");
    }
}

void VxHostHandOver::deferReport(int code, const QString &text, const QString &detail)
{
    // Holds one report: a later call replaces an earlier one, and code 0 stands for none.
    m_report = Report{code, text, detail};
}

void VxHostHandOver::end()
{
    // The window holds raw pointers into the planes, so it has to go before they are unlocked and
    // closed.
    m_window.reset();
    for (int k = 0; k < 3; ++k) {
        if (m_planeLocked[k])
            m_planes[k]->unlock();
        m_planeLocked[k] = false;
    }
    if (m_paramLocked) {
        // Consumed while still held: whoever waits on the lock next finds no files.
        if (m_icc)
            m_icc->removeFiles();
        for (auto &plane : m_planes) {
            if (plane)
                plane->removeFiles();
        }
        m_param->removeFiles();
        m_param->unlock();
        m_paramLocked = false;
    }
    // Segments close before the report opens, so a message box waiting for the user does not keep
    // them mapped. The run objects go last because reportError() still needs the trace. The flags
    // and the report are cleared, so a second call would find nothing left to release.
    closeSegments();
    if (m_report.code != 0 && gVxTrace_p)
        gVxTrace_p->reportError(m_report.code, m_report.text, m_report.detail);
    m_report = Report();
    VxStartup::releaseRunObjects();
}

void VxHostHandOver::closeSegments()
{
    // The reverse of the order they were opened in; resetting one that was never opened does
    // nothing.
    m_icc.reset();
    for (int k = 2; k >= 0; --k)
        m_planes[k].reset();
    m_param.reset();
}
