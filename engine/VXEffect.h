#pragma once

#include "engine/VXFilterInfo.h"
#include "engine/VXFilterParamModel.h"
#include "engine/VXStepCache.h"

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QScriptable>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

struct VXEffectPluginInput;

class VXEffectInterface;
class VXFiltersAndEffectsModule;

// The object an effect script sees as "VX": it takes the script's
// declarations and description, answers its value reads and keeps the status
// of everything the script has done since the last clear().
class VXEffect : public QObject, protected QScriptable {
    Q_OBJECT
    Q_PROPERTY(QString filtername READ getFiltName WRITE setFiltName)
    Q_PROPERTY(QString provider READ getFiltProvider WRITE setFiltProvider)
    Q_PROPERTY(QString about READ getAboutFilt WRITE setAboutFilt)
    Q_PROPERTY(int formatsupport READ getFormatSupport WRITE setFormatSupport)
    Q_PROPERTY(QStringList effectsused READ getEffectsUsed WRITE setEffectsUsed)
    Q_PROPERTY(QStringList genres READ getGenres WRITE setGenres)
    Q_PROPERTY(bool allowtuning READ getAllowTuning WRITE setAllowTuning)
    Q_PROPERTY(QString url READ getProviderURL WRITE setProviderURL)
    Q_PROPERTY(QString email READ getProviderEmailAddr WRITE setProviderEmailAddr)
    Q_PROPERTY(bool needsInputMask READ getNeedsInputMask WRITE setNeedsInputMask)
    Q_PROPERTY(int zoomsupport READ getZoomSupport WRITE setZoomSupport)
    Q_PROPERTY(int priority READ getPriority WRITE setPriority)

public:
    explicit VXEffect(VXFiltersAndEffectsModule *module);
    ~VXEffect() override;

    int status() const { return m_status; }
    QString currentEffect() const { return m_currentEffect; }
    void clear();

    // The live declaration; the groups stay this object's until the next clear().
    QMap<QString, VXFilterParamGroup *> groups() const { return m_model.groups(); }
    QMap<QString, VXFilterParamCategory *> categories() const { return m_model.categories(); }
    // New group objects on every call; the caller owns and frees them.
    QMap<QString, VXFilterParamGroup *> groupsSnapshot() const { return m_model.snapshot(); }
    VXFilterInfo filterInfo();
    QString getKeyForParam(const QString &paramName) const { return m_model.keyForParam(paramName); }
    QString getKeyForGroup(const QString &groupName) const { return m_model.keyForGroup(groupName); }
    void handleGroupName(const QString &groupName) { m_model.handleGroupName(groupName); }

    QString getTranslationFor(const QString &text) const;
    // The panel's own entries in the special values.
    void storeSpecialValue(const QString &name, float value) { m_specialValues.insert(name, value); }

    void recordLastCall(const QString &name);
    // The modal parameter-mismatch box; returns when the user closes it.
    void handleFilterSyntaxError(const QString &item);

    // Drops what the steps of the last run computed, so the next run recomputes them.
    void clearCashedImages();
    void freeStepOutputs();
    // Every plug-in that applied a step, by effect id.
    QMap<QString, VXEffectInterface *> plugins() const { return m_pluginsUsed; }
    QString getDLLErrorString() const;
    // Final processing of the whole image; lasts for the life of the object.
    void setFinalMode() { m_finalMode = true; }

    QString getFiltName() const { return m_filterName; }
    void setFiltName(const QString &name) { m_filterName = name; }
    QString getFiltProvider() const { return m_provider; }
    void setFiltProvider(const QString &provider) { m_provider = provider; }
    QString getAboutFilt() const { return m_about; }
    void setAboutFilt(const QString &about) { m_about = about; }
    int getFormatSupport() const { return m_formatSupport; }
    void setFormatSupport(int formats) { m_formatSupport = formats; }
    QStringList getEffectsUsed() const { return m_effectsUsed; }
    void setEffectsUsed(const QStringList &effects) { m_effectsUsed = effects; }
    QStringList getGenres() const { return m_genres; }
    void setGenres(const QStringList &genres) { m_genres = genres; }
    bool getAllowTuning() const { return m_allowTuning; }
    void setAllowTuning(bool allow) { m_allowTuning = allow; }
    QString getProviderURL() const { return m_url; }
    void setProviderURL(const QString &url) { m_url = url; }
    QString getProviderEmailAddr() const { return m_email; }
    void setProviderEmailAddr(const QString &email) { m_email = email; }
    bool getNeedsInputMask() const { return m_needsInputMask; }
    void setNeedsInputMask(bool needs) { m_needsInputMask = needs; }
    int getZoomSupport() const { return m_zoomSupport; }
    void setZoomSupport(int zoom) { m_zoomSupport = zoom; }
    int getPriority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }

public slots:
    int applyEffect();
    int applyFinalEffect();
    void prepareEffect(const QString &aEffect, bool aSaveOutput = false);
    void useOutputOf(int aStepId);
    void useMaskOutputOf(int aStepId);
    void useSteps(const QList<int> &aSteps);
    void freeOutputOf(int aStepId);
    void addUICategory(const QString &aCatName, const QString &aCatTooltip);
    void addUIGroup(const QString &aGroupName, const QString &aGroupTooltip, bool aSavePreset = true,
                    bool aNeedsUndo = true);
    void addUIGroup(const QString &aCategory, const QString &aGroupName, const QString &aGroupTooltip,
                    bool aSavePreset = true, bool aNeedsUndo = true);
    void addParameter(const QString &aParentGp, const QString &aParamName, const QString &aType,
                      const QString &aParamTooltip);
    void setParameter(const QString &aParentGp, const QString &aParamName, float aMin, float aMax, float aDefault,
                      const QString &aFormat);
    void setParameter(const QString &aParentGp, const QString &aParamName, const QStringList &aChoiceList,
                      const QString &aDefaultChoice, const QString &aFormat);
    void setSpecial(const QString &aParentGp, const QString &aParamName, const QString &aSpecialType);
    void setValue(const QString &aDLLParam, float aValue);

    float value(const QString &aGroup, const QString &aParam);
    float specialValue(const QString &aSpecialCase) const;
    void setSpecialValue(const QString &aGroup, const QString &aSpecialParam, float aValue);
    float colorValue(const QString &aGroup, const QString &aColor, const QString &aParam);
    QString choice(const QString &aGroup, const QString &aParam);

    int width();
    int height();
    int centerPtX();
    int centerPtY();
    int previousCenterPtX(int aPosition) const;
    int previousCenterPtY(int aPosition) const;
    void recordCenterPoint(int aPtX, int aPtY);
    void setCenterPoint(int aPtX, int aPtY);
    int focalPlane();
    void setMaskFilename(const QString &aFilename);
    void setSpecialCase(int aSpecialCase);
    bool checkMask(int aIndex) const;
    bool isFinal() const;

    void setName(const QString &aText, const QString &aTrText);
    void setName(const QString &aCatName, const QString &aText, const QString &aTrText);
    void setName(const QString &aGrpName, const QStringList &aTextList, const QStringList &aTrTextList);

private:
    VXEffectInterface *currentPlugin() const;
    // The steps the next step reads, 0 standing for the module's inputs.
    QList<int> inputSteps(int step) const;
    void fillInput(int step, VXEffectPluginInput *input);
    VXStepKey keyFor(int step) const;
    // Whether the step may keep the output it made in the run before: a
    // stroke changes only the masks, so the steps before the first one that
    // reads a painted mask need not run again.
    bool reusable(int step, const VXStepKey &key) const;
    // Releases the masks a selective step of the final run no longer needs.
    void takeSpecialStepsIfNecessary();
    void resetSteps();
    void prepareForReApply();
    // Fails the script with a mismatch on item; always answers false.
    bool fail(int status, const QString &item);
    // Finds a declared parameter for a gated slot, to read or change, reporting
    // what is missing. Records the slot first; null when the status is not 1
    // or the lookup fails.
    VXFilterParamDetails *findParameter(const QString &slot, const QString &groupName, const QString &paramName);
    // Full width and height of the first input image; empty when there is none.
    QSize inputSize() const;

    VXFiltersAndEffectsModule *m_module;
    VXFilterParamModel m_model;
    VXFilterInfo m_info;

    QString m_filterName;
    QString m_provider;
    QString m_about;
    int m_formatSupport = 0;
    QStringList m_effectsUsed;
    QStringList m_genres;
    bool m_allowTuning = false;
    QString m_url;
    QString m_email;
    bool m_needsInputMask = false;
    int m_zoomSupport = 0;
    int m_priority = 0;

    int m_status = 1;
    QString m_currentFunction;
    QString m_lastCall;
    QMap<QString, QString> m_translations;
    QMap<QString, float> m_specialValues;

    QString m_currentEffect;
    QMap<QString, float> *m_effectParams = nullptr;
    // The values the script wrote for the step being prepared. The plug-in's
    // one map also holds other effects' values, the later steps' of the last
    // run among them; the prepared effect reads its defaults and these.
    QMap<QString, float> m_stepValues;
    int m_stepCounter = 0;
    int m_nextInputStep = 0;
    int m_maskStep = 0;
    bool m_useSteps = false;
    QList<int> m_steps;
    bool m_finalRun = false;
    bool m_finalMode = false;
    VXStepCache m_stepCache;
    // Steps of the run under way that were computed, not taken from the run before.
    QSet<int> m_freshSteps;
    QMap<QString, VXEffectInterface *> m_pluginsUsed;
    int m_specialCase = 0;
    QVector<QPoint> m_centerHistory;
    bool m_maskFileSent = false;
};
