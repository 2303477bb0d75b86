#ifndef RECORDINGMODULE_H
#define RECORDINGMODULE_H

#include "engine/VXFilterModuleInterace.h"
#include "image/VxParamHistoryTarget.h"

#include <QStringList>

// An effect module that only notes what the parameter history asks of it:
// group switches and the value of the parameter "state" of every group it is
// handed. It is also the history's target and counts the effect re-runs.
class RecordingModule : public VXFilterModuleInterace, public VxParamHistoryTarget
{
public:
    QStringList calls;
    QList<int> restoredStates;
    int reruns = 0;

    VXFilterModuleInterace *historyModule() override { return this; }
    void rerunCurrentEffect() override;

    void updateUIGroups(QMap<QString, VXFilterParamGroup *> groups) override;
    void setEnableGroup(bool on) override;

    int setupFilter(QFileInfo) override { return 1; }
    int doFilter(QFileInfo) override { return 1; }
    int doFilterForThumb(QFileInfo) override { return 1; }
    QMap<QString, VXFilterParamGroup *> uiGroups() override { return {}; }
    QMap<QString, VXFilterParamGroup *> uiGroupsSnapshot() override { return {}; }
    QMap<QString, QFileInfo> getFilterMap() override { return {}; }
    QMap<QString, int> getFilterPriorityMap() override { return {}; }
    void updateParamValue(QString, QString, double) override {}
    void updateParamValue(QString, QString, int, double) override {}
    void updateParamValue(QString, QString, QString) override {}
    void setupImageIO(QVector<VXPImage *>, QVector<VXPImage *>, QVector<VXPImage *>) override {}
    void setupImageIO(QVector<VXPImage *>, QVector<VXPImage *>, QVector<VXPImage *>, VXROI) override {}
    void setROI(VXROI) override {}
    VXFilterInfo filterInfo() override { return {}; }
    bool getFilterUI(QFrame *, QVBoxLayout *, int) override { return false; }
    QString getParamType(QString, QString) override { return {}; }
    void setProgressBar(VXProgress *) override {}
    void setMaskQImage(QImage *, QString) override {}
    void setHistogramQImage(QImage *) override {}
    int doFECommand(VXFilterEngineCustomCommand, QVector<VXPImage *>, QVector<VXPImage *>,
                    QVector<VXPImage *>) override
    {
        return 1;
    }
    void setFinal() override {}
    void globalUndo(bool) override {}
    void setThumbnailMode(bool) override {}
    void setInteractiveMode(bool) override {}
    void setEnableDoFilter(bool) override {}
    bool isBusy() override { return false; }
    void resetUI() override {}
    QPolygon getControlPoints() override { return {}; }
    void setColorForPoint(QPoint, uint) override {}
};

// A snapshot of two groups whose parameter "state" holds the given number.
// Every group's tooltip shares marker's text, so marker.isDetached() tells
// when the last group of every snapshot made over it has been deleted.
QMap<QString, VXFilterParamGroup *> makeSnapshot(int state, const QString &marker);

#endif
