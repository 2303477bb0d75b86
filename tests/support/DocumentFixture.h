#pragma once

#include "image/VxDocumentOwner.h"
#include "image/VxPreviewPreset.h"

#include <QFileInfo>
#include <QObject>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class VXFiltersAndEffectsModule;

// Three colour planes in the host's layout (rows padded beyond the width):
// 8 bits, or 16 bits with white at 32768.
struct PhotoPlanes {
    std::vector<unsigned char> planes[3];
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    int sampleMode = 1;

    // A photograph of tests/data, scaled to size when given.
    bool load(const QString &name, bool sixteen, const QSize &size = QSize());
    // Every pixel (r, g, b) as given by the function of (x, y).
    void fill(int w, int h, const std::function<QRgb(int, int)> &colour);
    unsigned char *plane(int k) { return planes[k].data(); }
};

// The window side of the document, recording what the document asks of it.
class RecordingOwner : public VxDocumentOwner {
public:
    void doProgressProc(long done, long total) override;
    QImage *repaintProcessedView(const QRect &imageRect) override;
    QFileInfo currentEffectFile() const override { return effect; }
    int previewSize() const override { return 500; }
    void reReadPresetAndUpdateFEParams(VxPreviewPreset *preset) override;
    bool isNoWindow() const override { return true; }

    QImage *view = nullptr;
    QFileInfo effect;
    QList<QRect> repaints;
    int progressEnds = 0;
    int presetReads = 0;
    // Runs for every preset read, e.g. to load its values into a module.
    std::function<void(VxPreviewPreset *)> onPresetRead;
    // Runs for every progress report, while the run that reports is under way.
    std::function<void()> onProgress;
};

class TestPreset : public VxPreviewPreset {
public:
    QString collectionName() const override { return QStringLiteral("Test Collection"); }
    QMap<QString, QMap<QString, QString>> values() const override { return groups; }
    QMap<QString, QMap<QString, QString>> groups;
};

// An effect module with the real plug-in over the product's scripts, or over
// a folder of scripts of the test's own.
class ModuleRig {
public:
    ModuleRig();
    ~ModuleRig();
    // The product's own effect scripts (as built); name is the script's file name.
    void useProductScript(const QString &folder, const QString &name);
    // A script of the test, scrambled as the program installs them; scripts
    // given one after another under other file names are all installed.
    void useScript(const QString &text, const QString &fileName = QStringLiteral("test.js"));
    // As useScript, with the text of a readable script file of the tests.
    void useScriptFile(const QString &path);
    // A script of the product as built when name has no folder, else useScriptFile.
    void useToolScript(const QString &name);

    VXFiltersAndEffectsModule *module() const { return m_module.get(); }
    QFileInfo script() const { return m_script; }
    // The key of the group whose name ends with groupName.
    QString groupKey(const QString &groupName) const;

private:
    void makeModule(const QString &filtersDir);

    QTemporaryDir m_dir;
    std::unique_ptr<VXFiltersAndEffectsModule> m_module;
    QFileInfo m_script;
};

// A small script: brightens by the Tone/Lift value, then turns the picture
// grey; with Lift above 0.9 it asks for an effect no plug-in serves and fails.
QString greyScript();

// The mean absolute difference of two pictures' colour channels, as 0..255.
double meanDifference(const QImage &a, const QImage &b);

