#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPair>
#include <QVector>

#include <functional>
#include <memory>

class QProgressDialog;
class VxRunHost;
class VxRunInputGate;
struct VxWindowWidgets;

// The window's runs: the progress bar and the stop control, the host's
// pre-processing dialog, stopping a run, delivering events during one, and
// the requests held back until it is over.
class VxWindowRuns : public QObject {
    Q_OBJECT
public:
    // The bar and the stop control are the widgets the window builds later.
    VxWindowRuns(VxRunHost *host, const VxWindowWidgets &ui);
    ~VxWindowRuns() override;

    // Shows done of total on the bar; at the end the bar and the stop control go.
    void showProgress(long done, long total);
    // The pre-processing dialog; false once the user cancelled it.
    bool showProgressDialog(long done, long total, bool close);
    bool progressShown() const { return m_progressShown; }
    // The progress bar and the stop control go.
    void hideProgress();
    // Delivers pending events during a run; of the user's input only the stop control's.
    void pumpEvents();
    // Asks the running module to stop; the user is told.
    void stopRun();
    // After the module's run: the progress display goes, a stopped module is ready again.
    void endRun();
    // While a run is under way (events are processed during it) nothing may
    // start another run or free its records: the request waits and runs after
    // it, a later one of the same kind taking the place of a waiting one.
    // Answers true when the request was held back.
    bool heldBackByRun(const char *kind, std::function<void()> request);

public slots:
    // Runs the held-back requests once the run is over, the document's taking of its result included.
    void runHeldBackRequests();

private:
    VxRunHost *m_host;
    const VxWindowWidgets &m_ui;
    bool m_progressShown = false;
    // Since the bar last moved; invalid until a run's first report.
    QElapsedTimer m_barMoved;
    QProgressDialog *m_progressDialog = nullptr;
    std::unique_ptr<VxRunInputGate> m_runGate;
    bool m_stopRequested = false;
    QVector<QPair<const char *, std::function<void()>>> m_heldBack;
};
