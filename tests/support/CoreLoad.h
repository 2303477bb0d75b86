#pragma once

#include <QProcess>

// Every core kept busy by a second process (stress-ng, when it is installed)
// for the benchmarks' loaded figures, for as long as the object lives.
class CoreLoad {
public:
    CoreLoad();
    // Stops the load and waits for it to end.
    ~CoreLoad();
    CoreLoad(const CoreLoad &) = delete;
    CoreLoad &operator=(const CoreLoad &) = delete;

    // False when the load could not be started.
    bool running() const;
    int cores() const { return m_cores; }

private:
    QProcess m_load;
    int m_cores;
};
