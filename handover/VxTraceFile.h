#pragma once

// File trace: one line per call appended to /tmp/vxtrace.txt, only while the
// environment variable VXTRACE exists (an empty value counts). Each call opens
// and closes the file, so lines survive a crash of the process.

// Path of the trace file.
const char *vxTraceFilePath();

// True when the environment switches the file trace on.
bool vxTraceFileEnabled();

void VXTRACE(const char *label, const char *text);
void VXTRACE(const char *label, int value);
void VXTRACE(const char *label, double value);
void VXTRACE(const char *label, const void *pointer);

// Starts the file anew with a session line and a block of system information.
void VXTRACE_INIT(const char *session);
