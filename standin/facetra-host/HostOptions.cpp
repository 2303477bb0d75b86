/*
 * Turns the command line into the option fields that steer a run. parse() walks the arguments
 * once, and two small helpers take an option's value from the argument after it, moving the loop
 * index on as they do. Numbers go through toNumber(), which accepts only whole decimal text within
 * a given range. The first argument that does not fit ends the parse with a text in m_error, and
 * fields set up to then keep their values.
 */
#include "standin/facetra-host/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Leaves value untouched unless the entire text is a number in range: "12x", an empty text and a
// number too large for long long are all refused.
bool toNumber(const char *text, long long low, long long high, long long &value)
{
    // strtoll reports overflow through errno and does not reset it on success, so an old error
    // would otherwise look like a new one.
    errno = 0;
    char *end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || number < low || number > high)
        return false;
    value = number;
    return true;
}

} // namespace

const char *HostOptions::usage()
{
    return "usage: facetra-host IMAGE [-o FILE] [--show] [--glimmora] [--params FILE]\n"
           "                    [--params-out FILE] [--preset FILE] [--type N] [--verify]\n"
           "                    [--corrupt-guard PLANE] [--claim-width N] [--claim-height N]\n"
           "                    [--claim-stride N] [--claim-icc N] [--timeout SECONDS]\n"
           "                    [--programs N] [--stale-lock]\n"
           "Hands IMAGE to orvane-facetra4 as an image-editor host does and writes the\n"
           "returned planes to FILE.\n"
           "  -o FILE            result image (8 or 16 bits as the input)\n"
           "  --show             show the program's window (show-window byte 1)\n"
           "  --glimmora         start the program with -Glimmora, not as Orvane_Facetra\n"
           "  --params FILE      raw 976-byte parameter record to hand over\n"
           "  --params-out FILE  write the returned 976-byte parameter record\n"
           "  --preset FILE      exchanged preset (XML) applied without a window\n"
           "  --type N           image type written into the record (1: 8 bits, 2: 16 bits)\n"
           "  --verify           set the record's verify flag\n"
           "  --corrupt-guard P  spoil a guard byte of plane P (0, 1 or 2)\n"
           "  --claim-*          claim other sizes in the record than the segments hold\n"
           "  --timeout S        kill the program after S seconds\n"
           "  --programs N       start N programs on the one hand-over at once\n"
           "  --stale-lock       leave the record locked by a process that has ended\n";
}

bool HostOptions::parse(int argc, char **argv)
{
    // The limits are long long, so -maxInt - 1 gives the lowest int without overflow, and the
    // later cast to int loses nothing.
    const long long maxInt = 2147483647LL;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Takes the next argument as it is, even one that starts with a dash: after --params,
        // --show would be a file name.
        auto text = [&](std::string &target) {
            if (!hasValue)
                return false;
            target = argv[++i];
            return true;
        };
        // An option that is not given leaves its optional empty, which lets the run tell "not
        // given" from every number, 0 and negatives included.
        auto number = [&](long long low, long long high, std::optional<int> &target) {
            long long value = 0;
            if (!hasValue || !toNumber(argv[++i], low, high, value))
                return false;
            target = int(value);
            return true;
        };
        std::optional<int> timeout;
        bool ok = true;
        if (arg == "-o")
            ok = text(m_output);
        else if (arg == "--show")
            m_show = true;
        else if (arg == "--glimmora")
            m_glimmora = true;
        else if (arg == "--verify")
            m_verify = true;
        else if (arg == "--params")
            ok = text(m_paramsFile);
        else if (arg == "--params-out")
            ok = text(m_paramsOutFile);
        else if (arg == "--preset")
            ok = text(m_presetFile);
        else if (arg == "--type")
            ok = number(-maxInt - 1, maxInt, m_type);
        else if (arg == "--corrupt-guard")
            ok = number(0, 2, m_corruptGuard);
        else if (arg == "--claim-width")
            ok = number(-maxInt - 1, maxInt, m_claimWidth);
        else if (arg == "--claim-height")
            ok = number(-maxInt - 1, maxInt, m_claimHeight);
        else if (arg == "--claim-stride")
            ok = number(-maxInt - 1, maxInt, m_claimStride);
        else if (arg == "--claim-icc")
            ok = number(-maxInt - 1, maxInt, m_claimIcc);
        else if (arg == "--stale-lock")
            m_staleLock = true;
        else if (arg == "--programs") {
            // m_programs is a plain int, so the value passes through a local optional. After a
            // refusal the fallback 1 has no effect, as ok ends the parse below.
            std::optional<int> programs;
            ok = number(1, 8, programs);
            m_programs = programs.value_or(1);
        } else if (arg == "--timeout") {
            // 0 is outside the range: running without a time limit, which m_timeout 0 means, comes
            // only from leaving the option out.
            ok = number(1, 86400, timeout);
            m_timeout = timeout.value_or(0);
        } else if (!arg.empty() && arg[0] == '-') {
            m_error = "unknown option " + arg;
            return false;
        } else if (m_input.empty())
            m_input = arg;
        else {
            m_error = "more than one input image";
            return false;
        }
        // arg still holds the option's name although the index may have moved on to its value, so
        // the message names the option.
        if (!ok) {
            m_error = "option " + arg + " needs a valid value";
            return false;
        }
    }
    // Can be judged only after the loop, since the image may stand before, between or after the
    // options.
    if (m_input.empty()) {
        m_error = "no input image";
        return false;
    }
    return true;
}
