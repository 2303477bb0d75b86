#pragma once

// The process's memory as the kernel counts it, for benchmarks that print the
// peak one piece of work needs.
namespace PeakMemory {

// Hands freed heap back to the system and lets the kernel forget the peak,
// so that the next peak() measures what follows alone.
void reset();
// Resident memory now and its peak since the last reset, in MB.
double residentMb();
double peakMb();

} // namespace PeakMemory
