#pragma once

#include "handover/VxTraceFile.h"

#include <QBuffer>
#include <QString>
#include <QUrl>
#include <QVariant>

// The in-memory trace of one run. Lines are "label - value\n"; the buffer
// leaves the process only when the user dumps it from the error report.
class VxTrace {
public:
    VxTrace();
    ~VxTrace();
    VxTrace(const VxTrace &) = delete;
    VxTrace &operator=(const VxTrace &) = delete;

    // The value as QVariant::toByteArray gives it: text as UTF-8, numbers in decimal.
    void put(const char *label, const QVariant &value);
    void put(const char *label, void *pointer);

    // Writes the whole trace to the file; after a successful dump the buffer
    // is closed and records nothing more.
    bool saveToFile(const QString &fileName);

    // The modal error report with "Dump Trace" and "Search Knowledge Base".
    // With boxes switched off the report goes to the standard error stream
    // and the trace instead, and the call returns at once.
    void reportError(int code, const QString &text, const QString &detail);

    // Whether reports open their box; on by default. A run that nobody can
    // answer (no display to show a box on) switches them off.
    static void setReportBoxes(bool on);
    static bool reportBoxes();
    // False on the platforms that show nothing (offscreen, minimal).
    static bool displayAvailable();

    // What the trace holds so far (empty once dumped).
    QByteArray contents() const;

    // "text - Error Code: n", or only the code line when the text is empty.
    static QString errorMainText(int code, const QString &text);
    static QUrl knowledgeBaseUrl(const QString &mainText);
    static QString defaultDumpPath();

private:
    void append(const char *label, const QByteArray &value);

    QBuffer *m_buffer;
};

// The trace of the run; created and deleted by main, null outside that span.
extern VxTrace *gVxTrace_p;
