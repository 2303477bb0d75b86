#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QScriptValue>
#include <QString>
#include <QVariant>

class QScriptEngine;
class QTimer;

// Evaluates scripts with a limit on the time the script itself runs: the
// engine processes events now and then while it evaluates, and a check on
// each tick aborts an evaluation whose script time has passed the limit.
// Time inside effect steps (between pause and resume) does not count, so a
// long run on a large picture is never cut short.
class VXScriptTimeLimit : public QObject {
    Q_OBJECT

public:
    VXScriptTimeLimit(QScriptEngine &engine, int limitMs, QObject *parent = nullptr);

    // The limit in milliseconds for a setting in seconds: the default when it
    // is missing, not a number or not above 0, and at most a day, so that a
    // hand-edited setting can never overflow.
    static int limitMsOf(const QVariant &seconds, int defaultSeconds);

    void setLimit(int limitMs) { m_limitMs = limitMs; }
    int limit() const { return m_limitMs; }

    // As QScriptEngine::evaluate; afterwards timedOut() tells whether the
    // limit ended it (the result is then undefined).
    QScriptValue evaluate(const QString &program);
    bool timedOut() const { return m_timedOut; }

    // Around work that is not the script's own (nested pairs are fine).
    void pause();
    void resume();

    // The text reported for an evaluation that ran out of time.
    QString timeOutText() const;

private:
    void check();

    QScriptEngine &m_engine;
    int m_limitMs;
    QTimer *m_tick;
    QElapsedTimer m_clock;
    qint64 m_pausedMs = 0;
    qint64 m_pausedSince = 0;
    int m_pauseDepth = 0;
    int m_evaluationDepth = 0;
    bool m_timedOut = false;
};
