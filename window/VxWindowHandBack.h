#pragma once

#include <memory>

class MyImageData;
class VxHandBackHost;
class VxWindowViews;
class VxWorkingPlanes;

// The hand-back to the host: the final run over the whole picture, its
// failure report, and the host's planes, which the window works on a copy
// of (made when APPLY first writes) and which only OK writes.
class VxWindowHandBack {
public:
    VxWindowHandBack(VxHandBackHost *host, VxWindowViews &views);
    ~VxWindowHandBack();

    // Over the host's planes (not copied): APPLY works on a copy of them.
    void workOnCopyOf(unsigned char *const *planes, int rowBytes, int height);
    // Points the document at the private copy of the host's planes, made now if need be.
    void useWorkingPlanes(MyImageData *document);
    // The final run; the window closes after it, handed back or not.
    void handBack(const char *doFilterLabel, const char *appliedLabel, const char *traceLabel);
    void reportFinalFailure(const char *traceLabel);

private:
    VxHandBackHost *m_host;
    VxWindowViews &m_views;
    // The host's planes as the window works on them; only OK writes them back.
    std::unique_ptr<VxWorkingPlanes> m_workingPlanes;
};
