#pragma once

#include "engine/VXFiltersAndEffectsModule.h"
#include "handover/piParam.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <opencv2/core.hpp>

// Applies built-in presets to a photograph as the program does: the preset
// reader, the product profile, the main effect's module, its plug-in and the
// engine. The preset sheet and the looks benchmark share it, so both judge
// the same pictures.
class PresetRunner {
public:
    struct Preset {
        QString collection;
        QString name;
        QString keywords;
        QString file;
    };

    // root: a presets folder holding one folder per collection.
    explicit PresetRunner(const QString &root);
    PresetRunner(const PresetRunner &) = delete;
    PresetRunner &operator=(const PresetRunner &) = delete;

    // False when the main effect could not be set up.
    bool ready() const { return m_ready; }
    QStringList collections() const;
    // The presets of one collection in name order; a file that cannot be read
    // is left out and counted in failures().
    QVector<Preset> presets(const QString &collection);
    // The preset applied to an 8-bit BGR picture; empty when the effect fails.
    cv::Mat apply(const Preset &preset, const cv::Mat &bgr);
    // The main effect with that parameter record (piParamDefaults(): the default look).
    cv::Mat apply(const piParam &record, const cv::Mat &bgr);
    int failures() const { return m_failures; }

private:
    QString m_root;
    QTemporaryDir m_scratch;
    VXFiltersAndEffectsModule m_module;
    QFileInfo m_script;
    bool m_ready = false;
    int m_failures = 0;
};
