// Reads mutated preset files until told to stop, to shake out crashes and
// memory faults in the preset readers (built with AddressSanitizer).
//   facetra-preset-fuzz <count> <seed file>... [--seed N]
// Each round takes one seed file, mutates it a few times (bit flips, byte
// runs, cut, doubled or moved pieces, tokens of the format, splices with
// another seed), writes it and reads it with the preset file reader and the
// window's reader of exchanged presets. Prints how many files were read and
// what became of them.
#include "presets/PresetItem.h"
#include "presets/PresetReader.h"
#include "window/VxPresetXmlReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <unistd.h>
#include <fcntl.h>

namespace {

const char *const kTokens[] = {
    "<", ">", "/>", "</", "\"", "'", "&", "&amp;", "&#0;", "&#x110000;", "<!--", "-->", "<![CDATA[", "]]>",
    "<!DOCTYPE r [<!ENTITY e \"eeeeeeeeee\">]>", "&e;", "Version=\"", "4.1.0", "10.0.0", "0.9", "1", "2", "3",
    "99999999999", "-1", "Parameters", "PARAM_GROUP", "OrvaneFacetra", "NAME=\"", "COLLECTION=\"..\"", "PUID=\"",
    "_", " ", "\n", "\xc3\xa9", "\xff", "\xef\xbb\xbf", "<?xml version=\"1.0\"?>", "=", "OMD=\"2000\"",
    "Output_Mode=\"1000\"", "Facetra_Size=\"1e308\"", "nan", "inf"};

class Mutator {
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    QByteArray mutate(QByteArray data, const QByteArray &other)
    {
        const int steps = 1 + int(next(4));
        for (int i = 0; i < steps; ++i)
            data = step(data, other);
        return data;
    }

private:
    quint32 next(quint32 bound) { return bound ? m_random() % bound : 0; }

    QByteArray step(QByteArray data, const QByteArray &other)
    {
        const int size = data.size();
        const int at = int(next(quint32(size + 1)));
        const int length = int(next(quint32(qMin(64, size - at) + 1)));
        switch (next(9)) {
        case 0: // flip a bit
            if (size > 0)
                data[at % size] = char(data[at % size] ^ char(1 << next(8)));
            break;
        case 1: // random bytes
            for (int i = 0; i < length; ++i)
                data[at + i] = char(next(256));
            break;
        case 2: // cut a piece
            data.remove(at, length);
            break;
        case 3: // double a piece
            data.insert(at, data.mid(at, length));
            break;
        case 4: // cut short
            data.truncate(at);
            break;
        case 5: // a token of the format
            data.insert(at, kTokens[next(sizeof kTokens / sizeof *kTokens)]);
            break;
        case 6: { // splice with another seed
            const int from = int(next(quint32(other.size() + 1)));
            data = data.left(at) + other.mid(from);
            break;
        }
        case 7: // move a piece
            if (length > 0) {
                const QByteArray piece = data.mid(at, length);
                data.remove(at, length);
                data.insert(int(next(quint32(data.size() + 1))), piece);
            }
            break;
        default: // a long run
            data.insert(at, QByteArray(int(next(5000)), char(next(2) ? 'a' : '<')));
            break;
        }
        return data;
    }

    std::mt19937 m_random;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <count> <seed file>... [--seed N]\n", argv[0]);
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    unsigned seed = 2026;
    QVector<QByteArray> seeds;
    for (int i = 2; i < argc; ++i) {
        if (qstrcmp(argv[i], "--seed") == 0 && i + 1 < argc) {
            seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
            continue;
        }
        QFile file(QString::fromLocal8Bit(argv[i]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
        seeds << file.readAll();
    }
    if (seeds.isEmpty())
        return 2;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mutated.vxp"));
    // The readers' error lines would drown the summary.
    std::fflush(stderr);
    const int quiet = ::open("/dev/null", O_WRONLY);
    const int savedStderr = ::dup(2);
    ::dup2(quiet, 2);

    Mutator mutator(seed);
    long read = 0, withPresets = 0, presets = 0, exchangedGroups = 0;
    PresetReader reader(QStringLiteral("OrvaneFacetra"));
    for (long i = 0; i < count; ++i) {
        const QByteArray &base = seeds.at(int(i % seeds.size()));
        const QByteArray &other = seeds.at(int((i / seeds.size()) % seeds.size()));
        const QByteArray data = mutator.mutate(base, other);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            break;
        file.write(data);
        file.close();

        const int found = reader.readFile(path);
        std::unique_ptr<PresetItem> item(reader.currentPreset());
        if (found > 0) {
            ++withPresets;
            presets += found;
            // What a caller does next with a preset read: ask for its id.
            item->getPUID();
        }
        VxPresetXmlReader exchanged;
        exchanged.readPreset(QString::fromUtf8(data));
        exchangedGroups += exchanged.presetMap().size();
        ++read;
    }
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    std::printf("files read: %ld\nfiles with presets: %ld\npresets read: %ld\nexchanged groups read: %ld\n", read,
                withPresets, presets, exchangedGroups);
    return read == count ? 0 : 1;
}
