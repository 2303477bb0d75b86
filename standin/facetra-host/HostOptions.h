#pragma once

#include <optional>
#include <string>

// The command line of the host stand-in.
class HostOptions {
public:
    // Parses argv; on a bad command line answers false with the reason in error().
    bool parse(int argc, char **argv);
    static const char *usage();

    const std::string &error() const { return m_error; }

    std::string m_input;
    std::string m_output;
    std::string m_paramsFile;     // raw piParam to hand over instead of the defaults
    std::string m_paramsOutFile;  // where the returned piParam goes
    std::string m_presetFile;     // exchanged preset (XML text)
    bool m_show = false;
    bool m_glimmora = false;
    bool m_verify = false;
    std::optional<int> m_type;        // record's image type; default: from the file's depth
    std::optional<int> m_corruptGuard; // plane whose first guard byte is spoilt
    std::optional<int> m_claimWidth;   // sizes the record claims instead of the real ones
    std::optional<int> m_claimHeight;
    std::optional<int> m_claimStride;
    std::optional<int> m_claimIcc;
    int m_timeout = 0;            // seconds until the program is killed; 0: none
    int m_programs = 1;           // programs started on the one hand-over
    bool m_staleLock = false;     // the record's lock is left by an ended process

private:
    std::string m_error;
};
