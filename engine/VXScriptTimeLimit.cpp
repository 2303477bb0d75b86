#include "engine/VXScriptTimeLimit.h"

#include <QScriptEngine>
#include <QTimer>

namespace {
// How often the engine lets events (and the check) through during a script.
constexpr int kTickMs = 50;
constexpr int kLongestSeconds = 24 * 60 * 60;
} // namespace

VXScriptTimeLimit::VXScriptTimeLimit(QScriptEngine &engine, int limitMs, QObject *parent)
    : QObject(parent), m_engine(engine), m_limitMs(limitMs), m_tick(new QTimer(this))
{
    m_engine.setProcessEventsInterval(kTickMs);
    m_tick->setInterval(kTickMs);
    connect(m_tick, &QTimer::timeout, this, &VXScriptTimeLimit::check);
}

int VXScriptTimeLimit::limitMsOf(const QVariant &seconds, int defaultSeconds)
{
    bool ok = false;
    // Read wide: a number past the range of an int is a long limit, not junk.
    const double asked = seconds.toDouble(&ok);
    if (!ok || !(asked > 0))
        return 1000 * defaultSeconds;
    return 1000 * int(qBound(1.0, asked, double(kLongestSeconds)));
}

QScriptValue VXScriptTimeLimit::evaluate(const QString &program)
{
    // A nested evaluation (a script step calling back into scripts) shares
    // the clock of the outermost one.
    if (m_evaluationDepth++ == 0) {
        m_timedOut = false;
        m_pausedMs = 0;
        m_pauseDepth = 0;
        m_clock.start();
        m_tick->start();
    }
    const QScriptValue result = m_engine.evaluate(program, QString(), 1);
    if (--m_evaluationDepth == 0)
        m_tick->stop();
    return result;
}

void VXScriptTimeLimit::pause()
{
    if (m_pauseDepth++ == 0 && m_clock.isValid())
        m_pausedSince = m_clock.elapsed();
}

void VXScriptTimeLimit::resume()
{
    if (m_pauseDepth > 0 && --m_pauseDepth == 0 && m_clock.isValid())
        m_pausedMs += m_clock.elapsed() - m_pausedSince;
}

QString VXScriptTimeLimit::timeOutText() const
{
    return QStringLiteral("the script ran longer than %1 s and was stopped").arg(m_limitMs / 1000.0);
}

void VXScriptTimeLimit::check()
{
    if (m_pauseDepth > 0 || m_timedOut || !m_engine.isEvaluating())
        return;
    if (m_clock.elapsed() - m_pausedMs <= m_limitMs)
        return;
    m_timedOut = true;
    m_engine.abortEvaluation();
}
