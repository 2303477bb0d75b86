#include "CoreLoad.h"

#include <QThread>

CoreLoad::CoreLoad()
    : m_cores(QThread::idealThreadCount())
{
    m_load.start(QStringLiteral("stress-ng"), {QStringLiteral("--cpu"), QString::number(m_cores),
                                               QStringLiteral("--timeout"), QStringLiteral("300")});
    if (m_load.waitForStarted(5000))
        QThread::msleep(1000); // every core busy before the first figure
}

CoreLoad::~CoreLoad()
{
    if (!running())
        return;
    // Asked to end, the load stops its workers before it ends itself.
    m_load.terminate();
    if (!m_load.waitForFinished(10000)) {
        m_load.kill();
        m_load.waitForFinished(5000);
    }
}

bool CoreLoad::running() const
{
    return m_load.state() == QProcess::Running;
}
