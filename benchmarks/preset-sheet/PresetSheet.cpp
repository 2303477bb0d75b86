// facetra-preset-sheet [photo] [folder] [--presets ROOT] [--work N] [--tile N] [--only COLLECTION]
// Applies every preset of every collection under the presets root (by default
// the build's Resources/Presets) to the photograph through the preset reader,
// the product profile, the effect module, its plug-in and the engine, and
// writes one sheet per collection, <folder>/<collection>.png, each preset's
// picture with its name under it. The presets run on the photograph reduced
// to a long side of --work pixels (1200), as sizes and line widths look on a
// photograph of that size; the pictures are then shown --tile pixels (300) long.
#include "PresetRunner.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>

namespace {

constexpr int kColumns = 6;
constexpr int kLabel = 26;
constexpr int kGap = 8;

QImage bgrToImage(const cv::Mat &bgr)
{
    cv::Mat rgb;
    cv::cvtColor(bgr, rgb, cv::COLOR_BGR2RGB);
    return QImage(rgb.data, rgb.cols, rgb.rows, int(rgb.step[0]), QImage::Format_RGB888).copy();
}

struct Tile {
    QString name;
    QImage picture;
};

QImage sheet(const QString &title, const QVector<Tile> &tiles, QSize tileSize)
{
    const int rows = (tiles.size() + kColumns - 1) / kColumns;
    const int cellW = tileSize.width() + kGap, cellH = tileSize.height() + kLabel + kGap;
    QImage out(kColumns * cellW + kGap, 40 + rows * cellH + kGap, QImage::Format_RGB888);
    out.fill(QColor(48, 51, 54));
    QPainter painter(&out);
    painter.setPen(QColor(230, 230, 230));
    QFont font = painter.font();
    font.setPixelSize(20);
    painter.setFont(font);
    painter.drawText(QRect(kGap, 0, out.width(), 40), Qt::AlignVCenter, title);
    font.setPixelSize(14);
    painter.setFont(font);
    for (int i = 0; i < tiles.size(); ++i) {
        const int x = kGap + (i % kColumns) * cellW, y = 40 + (i / kColumns) * cellH;
        painter.drawImage(QPoint(x, y), tiles[i].picture);
        painter.drawText(QRect(x, y + tileSize.height(), tileSize.width(), kLabel), Qt::AlignCenter, tiles[i].name);
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString photo = QStringLiteral(FACETRA_SAMPLE_PHOTO), folder = QStringLiteral("preset-sheets");
    QString root = QStringLiteral(FACETRA_BUILD_DIR "/Resources/Presets"), only;
    int tileSide = 300, workSide = 1200, positional = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--presets") && i + 1 < args.size())
            root = args[++i];
        else if (args[i] == QLatin1String("--work") && i + 1 < args.size())
            workSide = args[++i].toInt();
        else if (args[i] == QLatin1String("--tile") && i + 1 < args.size())
            tileSide = args[++i].toInt();
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i];
        else if (positional++ == 0)
            photo = args[i];
        else
            folder = args[i];
    }
    cv::Mat bgr = cv::imread(photo.toStdString(), cv::IMREAD_COLOR);
    if (bgr.empty() || tileSide < 32 || workSide < tileSide) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(photo));
        return 1;
    }
    const double f = double(workSide) / std::max(bgr.cols, bgr.rows);
    cv::resize(bgr, bgr, cv::Size(), f, f, f < 1 ? cv::INTER_AREA : cv::INTER_CUBIC);
    const double shown = double(tileSide) / workSide;
    const QSize tileSize(int(bgr.cols * shown + 0.5), int(bgr.rows * shown + 0.5));
    const auto tile = [&](const QImage &picture) {
        return picture.scaled(tileSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    PresetRunner runner(root);
    if (!runner.ready()) {
        std::fprintf(stderr, "cannot set up the main effect\n");
        return 1;
    }
    QDir().mkpath(folder);
    for (const QString &collection : runner.collections()) {
        if (!only.isEmpty() && collection != only)
            continue;
        QVector<Tile> tiles;
        tiles.append({QStringLiteral("(photograph)"), tile(bgrToImage(bgr))});
        QElapsedTimer clock;
        clock.start();
        for (const PresetRunner::Preset &preset : runner.presets(collection)) {
            const cv::Mat result = runner.apply(preset, bgr);
            if (!result.empty())
                tiles.append({preset.name, tile(bgrToImage(result))});
        }
        const QString path = QDir(folder).filePath(collection + QStringLiteral(".png"));
        sheet(collection, tiles, tileSize).save(path);
        std::printf("%s  (%d presets, %.0f ms each)\n", qPrintable(path), tiles.size() - 1,
                    tiles.size() > 1 ? double(clock.elapsed()) / (tiles.size() - 1) : 0.0);
    }
    return runner.failures() == 0 ? 0 : 2;
}
