// facetra-looks-benchmark [--presets ROOT] [--only COLLECTION,...] [--work N] [photo.jpg ...]
// Applies every built-in preset to the test photographs (as the preset sheet
// does) and prints per preset: the change of mean luma and HSL saturation,
// the share of pixels it clips, the share of grey pixels (R = G = B), the
// chroma it gives the photograph's neutral greys, and its nearest other
// preset (RMSE of 120 x 90 thumbnails, 0..255). The dust and spot presets
// also run on the photographs with 200 specks drawn on them, beside a plain
// 7 x 7 median. Last, each target for the looks is printed as met or missed.
// --only limits the rows and targets to some collections; nearest presets are
// still looked for among all.
#include "LookMeasures.h"
#include "PresetRunner.h"
#include "SpeckField.h"

#include <QApplication>
#include <QRegularExpression>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The heading of the speck table states this number in its text, so change both together.
constexpr int kSpecks = 200;

// One preset with its figures. Those from luma to grey are means over the photographs; the changes
// are signed, and clipped and grey are shares of 0..1 that are multiplied by 100 only for
// printing.
struct Look {
    PresetRunner::Preset preset;
    double luma = 0, lumaRelative = 0, saturation = 0, clipped = 0, grey = 0;
    double neutral = 0;
    int neutralPhotos = 0;
    cv::Vec2d hue;
    std::vector<cv::Mat> thumbs;
    // Starts above any possible RMSE, so that the first comparison wins; nearestIndex counts in
    // looks and stays -1 when there is a single preset.
    double nearest = 1e9;
    int nearestIndex = -1;
    // Dust and spot presets only.
    double specksLeft = -1, cleanChange = -1;
};

// luma and saturation are taken after any resize to the working size and serve as the baseline for
// every preset.
struct Photo {
    QString name;
    cv::Mat bgr;
    double luma = 0, saturation = 0;
};

// Searches for the pattern anywhere in the name, ignoring case, and on request in the keywords as
// well, so a pattern needs its own ^ or \b to hold a match to the start or to a whole word.
bool says(const Look &look, const char *pattern, bool keywordsToo)
{
    const QRegularExpression re(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption);
    return look.preset.name.contains(re) || (keywordsToo && look.preset.keywords.contains(re));
}

QString label(const Look &look)
{
    return look.preset.collection + QStringLiteral(" / ") + look.preset.name;
}

// Decides by the start of the preset's name alone. A preset that matches is applied twice per
// photograph, once to the clean picture and once to the specked one.
bool isRemoval(const Look &look)
{
    return says(look, "^(Dust|Spot) Removal", false);
}

// The presets of one series ("Dust Removal I" ... "IV"), in order.
std::vector<const Look *> series(const std::vector<Look> &looks, const QString &stem)
{
    // Points into looks, so that vector must not change while the result is in use. The outer loop
    // over the numerals sets the order, whatever order looks has; a missing numeral is skipped,
    // which makes back() the highest one present.
    std::vector<const Look *> out;
    for (const char *numeral : {"I", "II", "III", "IV"})
        for (const Look &look : looks)
            if (look.preset.name == stem + QLatin1Char(' ') + QLatin1String(numeral))
                out.push_back(&look);
    return out;
}

// An empty list of misses prints as met. The text goes in as an argument, so a % in it is printed
// as it stands.
void target(const char *text, const QStringList &misses)
{
    std::printf("%-7s %s\n", misses.isEmpty() ? "met" : "MISSED", text);
    for (const QString &miss : misses)
        std::printf("          %s\n", qPrintable(miss));
}

} // namespace

// The photographs are loaded and scaled first, then specked, then every preset runs on all of
// them. Nearest presets can be found only after that, once every look has its thumbnails, and the
// tables and targets come last. The exit code is 1 for an unreadable photograph or a failed setup,
// and 2 when a preset gives no picture or the runner counts failures.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString root = QStringLiteral(FACETRA_BUILD_DIR "/Resources/Presets");
    QStringList only, photoFiles;
    int work = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--presets") && i + 1 < args.size())
            root = args[++i];
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i].split(QLatin1Char(','));
        else if (args[i] == QLatin1String("--work") && i + 1 < args.size())
            work = args[++i].toInt();
        else
            photoFiles << args[i];
    }
    if (photoFiles.isEmpty())
        for (const char *name : {"leuvenA.jpg", "fruits.jpg", "building.jpg", "baboon.jpg"})
            photoFiles << QStringLiteral(FACETRA_LOOKS_PHOTOS "/") + QLatin1String(name);

    std::vector<Photo> photos;
    for (const QString &file : photoFiles) {
        Photo photo{file.section(QLatin1Char('/'), -1), cv::imread(file.toStdString(), cv::IMREAD_COLOR)};
        if (photo.bgr.empty()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file));
            return 1;
        }
        if (work > 0) {
            // Brings the longer side to work pixels: with 1500, a 3000 x 2000 picture gets f = 0.5
            // and becomes 1500 x 1000. Smaller pictures are enlarged.
            const double f = double(work) / std::max(photo.bgr.cols, photo.bgr.rows);
            cv::resize(photo.bgr, photo.bgr, cv::Size(), f, f, f < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);
        }
        photo.luma = LookMeasures::meanLuma(photo.bgr);
        photo.saturation = LookMeasures::meanSaturation(photo.bgr);
        photos.push_back(photo);
    }
    std::vector<SpeckField> specks;
    // Built once from the scaled pictures, so the removal presets and the plain median share one
    // field per photograph. The last argument differs between photographs but not between runs.
    for (size_t i = 0; i < photos.size(); ++i)
        specks.emplace_back(photos[i].bgr, kSpecks, 39 + i);

    PresetRunner runner(root);
    if (!runner.ready()) {
        std::fprintf(stderr, "cannot set up the main effect\n");
        return 1;
    }
    std::vector<Look> looks;
    for (const QString &collection : runner.collections())
        for (const PresetRunner::Preset &preset : runner.presets(collection)) {
            Look look;
            look.preset = preset;
            const bool removal = isRemoval(look);
            double specksLeft = 0, cleanChange = 0;
            for (size_t i = 0; i < photos.size(); ++i) {
                const Photo &photo = photos[i];
                const cv::Mat result = runner.apply(preset, photo.bgr);
                // Stops the whole run before a table is printed, since the means would otherwise
                // lack a photograph.
                if (result.empty())
                    return 2;
                // Each figure is divided by the number of photographs as it is added, so the sums
                // end as means.
                const double n = double(photos.size());
                const double luma = LookMeasures::meanLuma(result);
                look.luma += (luma - photo.luma) / n;
                // The mean of the ratios, not the ratio of the means: 0.40 to 0.44 and 0.20 to
                // 0.20 give (0.10 + 0) / 2 = 0.05.
                look.lumaRelative += (luma / photo.luma - 1) / n;
                look.saturation += (LookMeasures::meanSaturation(result) - photo.saturation) / n;
                look.clipped += LookMeasures::clippedShare(result, photo.bgr) / n;
                look.grey += LookMeasures::greyShare(result) / n;
                look.hue += LookMeasures::midToneHue(result) / n;
                const double neutral = LookMeasures::neutralChroma(result, photo.bgr);
                if (neutral >= 0) {
                    look.neutral += neutral;
                    ++look.neutralPhotos;
                }
                look.thumbs.push_back(LookMeasures::thumbnail(result));
                if (removal) {
                    cleanChange += LookMeasures::rmse(result, photo.bgr) / n;
                    specksLeft += specks[i].visibleShare(runner.apply(preset, specks[i].specked())) / n;
                }
            }
            // Averaged over the photographs that gave a figure, not over all; with none the sum
            // stays 0 and nothing is divided.
            if (look.neutralPhotos > 0)
                look.neutral /= look.neutralPhotos;
            // Other presets keep their -1, by which the speck table below leaves them out.
            if (removal) {
                look.specksLeft = specksLeft;
                look.cleanChange = cleanChange;
            }
            looks.push_back(std::move(look));
        }

    // Nearest other preset over the thumbnails of every photograph.
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            // Each pair is compared once. Squares are averaged before the root is taken, so d is
            // the RMSE over all thumbnails together: 6 and 8 give sqrt((36 + 64) / 2) = 7.07, not
            // 7.
            double sum = 0, count = 0;
            for (size_t i = 0; i < photos.size(); ++i) {
                const double e = LookMeasures::rmse(looks[a].thumbs[i], looks[b].thumbs[i]);
                sum += e * e;
                ++count;
            }
            const double d = std::sqrt(sum / count);
            // Records the distance from both sides of the pair. Partners reach each preset in
            // rising index, so on a tie the strict comparison keeps the lower one.
            for (auto [self, other] : {std::pair<size_t, size_t>{a, b}, {b, a}})
                if (d < looks[self].nearest) {
                    looks[self].nearest = d;
                    looks[self].nearestIndex = int(other);
                }
        }

    const auto shown = [&](const Look &look) { return only.isEmpty() || only.contains(look.preset.collection); };
    std::printf("%d photographs:", int(photos.size()));
    for (const Photo &photo : photos)
        std::printf(" %s (%dx%d)", qPrintable(photo.name), photo.bgr.cols, photo.bgr.rows);
    std::printf("\n\n%-52s %7s %6s %7s %6s %6s %7s %6s  %s\n", "preset", "dLuma", "dL%", "dSat", "clip%", "grey%",
                "neutral", "near", "nearest other preset");
    for (const Look &look : looks) {
        if (!shown(look))
            continue;
        std::printf("%-52s %+7.3f %+6.1f %+7.3f %6.1f %6.1f %7.1f %6.1f  %s\n", qPrintable(label(look)), look.luma,
                    100 * look.lumaRelative, look.saturation, 100 * look.clipped, 100 * look.grey, look.neutral,
                    look.nearest, look.nearestIndex >= 0 ? qPrintable(label(looks[size_t(look.nearestIndex)])) : "-");
    }

    // The plain median is the yardstick: medianChange is the limit for the clean-picture target
    // below, while medianLeft is only printed.
    double medianLeft = 0, medianChange = 0;
    for (size_t i = 0; i < photos.size(); ++i) {
        cv::Mat clean, specked;
        cv::medianBlur(photos[i].bgr, clean, 7);
        cv::medianBlur(specks[i].specked(), specked, 7);
        medianLeft += specks[i].visibleShare(specked) / double(photos.size());
        medianChange += LookMeasures::rmse(clean, photos[i].bgr) / double(photos.size());
    }
    std::printf("\n%-52s %12s %14s\n", "speck removal (200 specks of 2-4 px per photograph)", "specks left", "clean change");
    std::printf("%-52s %11.1f%% %14.2f\n", "(plain 7x7 median)", 100 * medianLeft, medianChange);
    for (const Look &look : looks)
        if (look.specksLeft >= 0 && shown(look))
            std::printf("%-52s %11.1f%% %14.2f\n", qPrintable(label(look)), 100 * look.specksLeft, look.cleanChange);

    std::printf("\ntargets\n");
    // Copies of the shown looks. Their nearestIndex still counts in looks, not in this vector, and
    // series() hands out pointers into it, so it must stay unchanged while those are in use.
    std::vector<Look> checked;
    for (const Look &look : looks)
        if (shown(look))
            checked.push_back(look);
    for (const QString &stem : {QStringLiteral("Dust Removal"), QStringLiteral("Spot Removal")}) {
        const std::vector<const Look *> steps = series(checked, stem);
        if (steps.empty())
            continue;
        QStringList left, order, change;
        if (steps.back()->specksLeft > 0.10)
            left << QStringLiteral("%1 leaves %2 %").arg(steps.back()->preset.name).arg(100 * steps.back()->specksLeft, 0, 'f', 1);
        // Equal shares count as a miss too: 0.30, 0.20, 0.20, 0.05 reports the third step.
        for (size_t i = 1; i < steps.size(); ++i)
            if (steps[i]->specksLeft >= steps[i - 1]->specksLeft)
                order << QStringLiteral("%1 removes no more than %2").arg(steps[i]->preset.name, steps[i - 1]->preset.name);
        for (const Look *step : steps)
            if (step->cleanChange >= medianChange)
                change << QStringLiteral("%1 changes the clean picture by %2").arg(step->preset.name).arg(step->cleanChange, 0, 'f', 2);
        target(qPrintable(stem + QStringLiteral(" IV leaves at most 10 % of the specks")), left);
        target(qPrintable(stem + QStringLiteral(" I-IV remove more specks as the number grows")), order);
        target(qPrintable(stem + QStringLiteral(" I-IV change the clean picture less than a 7x7 median")), change);
    }
    // applies picks the presets a target is about, and miss returns an empty text for one that
    // meets it. A target that applies to no shown preset therefore prints as met.
    const auto misses = [&](const std::function<bool(const Look &)> &applies,
                            const std::function<QString(const Look &)> &miss) {
        QStringList out;
        for (const Look &look : checked)
            if (applies(look)) {
                const QString text = miss(look);
                if (!text.isEmpty())
                    out << label(look) + QStringLiteral(": ") + text;
            }
        return out;
    };
    const auto figure = [](double value, int decimals = 3) { return QString::number(value, 'f', decimals); };
    // Light lines on black paper are light by their lines, not by the picture.
    target("pale, light, ghostly and wash presets raise mean luma by 0.15 or more and lower saturation",
           misses([](const Look &l) { return says(l, "\\b(pale|light|ghostly|wash)\\b|light[A-Z]", true) && !says(l, "black paper", true); },
                  [&](const Look &l) {
                      return l.luma >= 0.15 && l.saturation < 0 ? QString()
                                                                 : QStringLiteral("dLuma %1, dSat %2").arg(figure(l.luma), figure(l.saturation));
                  }));
    target("toned presets keep mean luma within 10 %",
           misses([](const Look &l) { return says(l, "\\bToned\\b", false); },
                  [&](const Look &l) {
                      return std::abs(l.lumaRelative) <= 0.10 ? QString() : QStringLiteral("%1 %").arg(figure(100 * l.lumaRelative, 1));
                  }));
    target("sepia presets are sepia: mid-tone hue 50-85 degrees (Lab), chroma 6 or more",
           misses([](const Look &l) { return says(l, "sepia", true); },
                  [&](const Look &l) {
                      return l.hue[0] >= 50 && l.hue[0] <= 85 && l.hue[1] >= 6
                                 ? QString()
                                 : QStringLiteral("hue %1, chroma %2").arg(figure(l.hue[0], 0), figure(l.hue[1], 1));
                  }));
    target("saturation boosts keep neutral greys neutral (Lab chroma 6 or less)",
           misses([](const Look &l) { return says(l, "boost|vivid|colou?rful", true) && !says(l, "warm|cool|tone", true); },
                  [&](const Look &l) { return l.neutral <= 6 ? QString() : QStringLiteral("chroma %1").arg(figure(l.neutral, 1)); }));
    // A drawing's paper is white (or black) by design, not clipped.
    target("no preset clips more than 5 % of the pixels unless its name says harsh or colourful",
           misses([](const Look &l) { return !says(l, "harsh|colou?rful", false) && !says(l, "\\bpaper\\b", true); },
                  [&](const Look &l) { return l.clipped <= 0.05 ? QString() : QStringLiteral("%1 %").arg(figure(100 * l.clipped, 1)); }));
    target("no two presets closer than 12",
           misses([](const Look &) { return true; },
                  [&](const Look &l) {
                      // A lone preset keeps nearest at 1e9 and passes, so the label is not looked
                      // up with an index of -1.
                      return l.nearest >= 12 ? QString()
                                             : QStringLiteral("%1 from %2").arg(figure(l.nearest, 1), label(looks[size_t(l.nearestIndex)]));
                  }));
    // Missed targets do not change the exit code; only failures counted by the runner do.
    return runner.failures() == 0 ? 0 : 2;
}
