#pragma once

#include "engine/VXFilterParamGroup.h"
#include "presets/VxPresetCollections.h"
#include "presets/VxPresetOwner.h"
#include "presets/VxPresetsHost.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

// A window stand-in: counts renders, converts colours by swapping red and
// blue (so that a test sees the conversion was used), says whether a window shows.
class FakeOwner : public VxPresetOwner {
public:
    int previewSize() const override { return side; }
    QImage procPresetThumbView(PresetItem *item) override;
    void prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination) override;
    bool showsWindow() const override { return windowShown; }

    int side = 50;
    int renders = 0;
    QImage picture;
    bool windowShown = true;
    QVector<QColor> converted;
};

// The main window as the presets panel sees it: renders through a FakeOwner,
// records progress calls and the label of the progress dialog on show.
class FakeHost : public VxPresetsHost {
public:
    int previewSize() const override { return owner.previewSize(); }
    QImage procPresetThumbView(PresetItem *item) override { return owner.procPresetThumbView(item); }
    void prophotoToDeviceOrSRGB(const unsigned char *source, unsigned char *destination) override
    {
        owner.prophotoToDeviceOrSRGB(source, destination);
    }
    bool showsWindow() const override { return owner.showsWindow(); }
    bool okToClick() const override { return clickAllowed; }
    void applyPreset(PresetItem *item) override { appliedFiles << item; }
    void applySnapshot(PresetItem *item) override;
    const piParam &currentParams() const override { return params; }
    bool okToHover() const override { return hoverAllowed; }
    void hidePresetPreview() override { ++previewHides; }
    void doProgressProc(long done, long total) override;
    void cancelClicked() override { ++cancels; }
    // New copies of `groups`, as the window hands out the module's.
    QMap<QString, VXFilterParamGroup *> feParams() override;
    void saveCurrentSettings() override { ++settingsSaved; }
    QString currentEffectName() const override { return effectName; }
    void setSpaceEnabled(bool enabled) override { spaceSwitches << enabled; }
    void setVGmColorHist(const QString &xml, const QString &colourModel, bool) override
    {
        histograms << xml + QLatin1Char('|') + colourModel;
    }

    FakeOwner owner;
    bool hoverAllowed = true;
    bool clickAllowed = true;
    piParam params{};
    QVector<PresetItem *> appliedFiles;
    // The records applySnapshot was given.
    QVector<piParam> appliedRecords;
    int previewHides = 0;
    int cancels = 0;
    QMap<QString, VXFilterParamGroup> groups;
    int settingsSaved = 0;
    QString effectName;
    QVector<bool> spaceSwitches;
    QStringList histograms;
    QVector<QPair<long, long>> progress;
    QStringList dialogLabels;
};

// The panel's collection list, as the save-preset dialog reads it.
class FakeCollections : public VxPresetCollections {
public:
    QStringList collectionNames() const override { return names; }
    QString currentCollection() const override { return current; }

    QStringList names;
    QString current;
};

// What a call writes to the standard error stream.
QByteArray capturedStderr(const std::function<void()> &call);

// A parameter of the given kind and fields.
VXFilterParamDetails param(const QString &name, const QString &kind, float min, float max, float value,
                           const QString &choice = QString());

QString testDataPath(const QString &name);
QByteArray readAll(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
