#include "window/VxWindowRuns.h"

#include "engine/VXFEState.h"
#include "engine/VXFiltersAndEffectsModule.h"
#include "window/VxRunHost.h"
#include "window/VxRunInputGate.h"
#include "window/VxWindowWidgets.h"

#include <QProgressBar>
#include <QProgressDialog>
#include <QTimer>
#include <QToolButton>

#include <climits>
#include <cstring>
#include <utility>

namespace {

const int kHeldBackRetryMs = 20;
const int kBarFrameMs = 16;

int clampToInt(long value)
{
    return int(qBound(0L, value, long(INT_MAX)));
}

} // namespace

VxWindowRuns::VxWindowRuns(VxRunHost *host, const VxWindowWidgets &ui)
    : m_host(host)
    , m_ui(ui)
{
}

VxWindowRuns::~VxWindowRuns() = default;

void VxWindowRuns::showProgress(long done, long total)
{
    // A report of a finished run finds the bar hidden, as it stays: showing
    // it only to hide it at once laid out and painted the bottom bar for nothing.
    const bool finished = done >= total;
    if (!m_progressShown && !finished) {
        m_progressShown = true;
        m_ui.progressBar->setRange(0, clampToInt(total));
        m_ui.progressBar->show();
        m_ui.stopRunButton->setVisible(m_host->runUnderWay());
        m_barMoved.invalidate();
    }
    // The bar paints itself at once whenever it moves; an engine step reports
    // hundreds of times a second, a screen shows a frame every 16 ms.
    if (m_progressShown && (!m_barMoved.isValid() || m_barMoved.elapsed() >= kBarFrameMs || finished)) {
        m_ui.progressBar->setValue(clampToInt(done));
        m_barMoved.start();
    }
    // While the presets panel loads or renders, nothing may reach it.
    if (m_host->progressMayPump())
        pumpEvents();
    if (finished)
        hideProgress();
}

void VxWindowRuns::hideProgress()
{
    m_progressShown = false;
    m_ui.progressBar->hide();
    m_ui.stopRunButton->hide();
}

void VxWindowRuns::pumpEvents()
{
    // Only the stop control hears the user during a run; keys wait for its end.
    if (!m_runGate)
        m_runGate = std::make_unique<VxRunInputGate>(m_ui.stopRunButton, [this] { return m_host->runUnderWay(); });
    m_runGate->pump();
}

void VxWindowRuns::stopRun()
{
    VXFiltersAndEffectsModule *module = m_host->runModule();
    if (module && module->isRunning()) {
        m_stopRequested = true;
        module->updateFEState(VXFEEventRunRequested);
        m_host->showUserInfo(tr("Stopping the current run..."));
    }
}

void VxWindowRuns::endRun()
{
    // A stopped run ends without its last progress report, and leaves the
    // module stopping; it is made ready for the next one.
    if (!m_stopRequested)
        return;
    m_stopRequested = false;
    VXFiltersAndEffectsModule *module = m_host->runModule();
    if (module && module->feState() == VXFEStateCancelling)
        module->updateFEState(VXFEEventCancelAcknowledged);
    hideProgress();
}

bool VxWindowRuns::showProgressDialog(long done, long total, bool close)
{
    if (m_progressDialog && m_progressDialog->wasCanceled()) {
        delete m_progressDialog;
        m_progressDialog = nullptr;
        return false;
    }
    if (done < total) {
        if (!m_progressDialog) {
            m_progressDialog = new QProgressDialog(nullptr, Qt::WindowTitleHint | Qt::CustomizeWindowHint);
            m_progressDialog->setWindowTitle(tr("Orvane Plug-in Pre-processing"));
            m_progressDialog->setLabelText(tr("The plug-in is analyzing the image ..."));
            m_progressDialog->setFixedWidth(480);
            m_progressDialog->setRange(0, clampToInt(total));
            m_progressDialog->setModal(true);
            m_progressDialog->show();
            m_progressDialog->raise();
        }
        if (m_progressShown) {
            m_progressDialog->setRange(0, clampToInt(total));
            m_progressShown = false;
        } else {
            m_progressDialog->setValue(clampToInt(done));
        }
    } else if (close) {
        delete m_progressDialog;
        m_progressDialog = nullptr;
    } else {
        m_progressShown = true;
    }
    return true;
}

bool VxWindowRuns::heldBackByRun(const char *kind, std::function<void()> request)
{
    if (!m_host->runUnderWay())
        return false;
    for (auto &waiting : m_heldBack) {
        if (std::strcmp(waiting.first, kind) == 0) {
            waiting.second = std::move(request);
            return true;
        }
    }
    m_heldBack.append(qMakePair(kind, std::move(request)));
    return true;
}

void VxWindowRuns::runHeldBackRequests()
{
    // The module's run is over, but the document may still be taking its result.
    if (m_host->runUnderWay()) {
        QTimer::singleShot(kHeldBackRetryMs, this, &VxWindowRuns::runHeldBackRequests);
        return;
    }
    endRun();
    const auto requests = std::exchange(m_heldBack, {});
    for (const auto &request : requests)
        request.second();
}
