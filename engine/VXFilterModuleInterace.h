/*
 * Declares the abstract boundary through which callers prepare and run effect scripts, hand over
 * images, and read or change parameters. Images, masks and groups cross it as raw pointers inside
 * containers passed by value, so copying a container never copies what it points to. Parameters
 * are addressed by group key plus parameter name, not by group name.
 */
#pragma once

#include "engine/VXFilterInfo.h"
#include "engine/VXFilterParamCategory.h"
#include "engine/VXFilterParamGroup.h"
#include "engine/VXProgress.h"

#include <vxifacetra40.h>

#include <QFileInfo>
#include <QMap>
#include <QPoint>
#include <QPolygon>
#include <QString>
#include <QVector>
#include <QtPlugin>

// Only pointers to these are used, so the header does not pull in the widget and image headers.
class QFrame;
class QImage;
class QVBoxLayout;

// Custom commands of doFECommand: 0 runs the current filter on the given images.
enum VXFilterEngineCustomCommand : int { VXFECommandApply = 0 };

// What the main window, the image document and the panel drive the effect module through.
class VXFilterModuleInterace {
public:
    virtual ~VXFilterModuleInterace() = default;

    // Code compiled against this class depends on the order of its virtual functions, so after
    // adding or moving one, rebuild everything that implements or calls it.
    virtual int setupFilter(QFileInfo script) = 0;
    virtual int doFilter(QFileInfo script) = 0;
    virtual int doFilterForThumb(QFileInfo script) = 0;
    virtual QMap<QString, VXFilterParamGroup *> uiGroups() = 0;
    // Same return type as uiGroups(), so the signature does not show who frees the groups. In
    // VXEffect, groupsSnapshot() makes new ones for the caller to free, while groups() returns the
    // live ones.
    virtual QMap<QString, VXFilterParamGroup *> uiGroupsSnapshot() = 0;
    virtual QMap<QString, QFileInfo> getFilterMap() = 0;
    virtual QMap<QString, int> getFilterPriorityMap() = 0;
    // The third argument's type picks between the number and text forms; the form with an id takes
    // four arguments.
    virtual void updateParamValue(QString groupKey, QString paramName, double value) = 0;
    virtual void updateParamValue(QString groupKey, QString paramName, int id, double value) = 0;
    virtual void updateParamValue(QString groupKey, QString paramName, QString text) = 0;
    virtual void setupImageIO(QVector<VXPImage *> inputs, QVector<VXPImage *> masks,
                              QVector<VXPImage *> outputs) = 0;
    virtual void setupImageIO(QVector<VXPImage *> inputs, QVector<VXPImage *> masks, QVector<VXPImage *> outputs,
                              VXROI roi) = 0;
    virtual void setROI(VXROI roi) = 0;
    virtual VXFilterInfo filterInfo() = 0;
    virtual bool getFilterUI(QFrame *panel, QVBoxLayout *layout, int width) = 0;
    virtual void updateUIGroups(QMap<QString, VXFilterParamGroup *> groups) = 0;
    virtual QString getParamType(QString groupKey, QString paramName) = 0;
    virtual void setProgressBar(VXProgress *progress) = 0;
    virtual void setMaskQImage(QImage *image, QString name) = 0;
    virtual void setHistogramQImage(QImage *image) = 0;
    virtual int doFECommand(VXFilterEngineCustomCommand command, QVector<VXPImage *> inputs,
                            QVector<VXPImage *> masks, QVector<VXPImage *> outputs) = 0;
    virtual void setFinal() = 0;
    virtual void globalUndo(bool run) = 0;
    virtual void setThumbnailMode(bool on) = 0;
    virtual void setInteractiveMode(bool on) = 0;
    virtual void setEnableDoFilter(bool on) = 0;
    virtual bool isBusy() = 0;
    virtual void resetUI() = 0;
    virtual QPolygon getControlPoints() = 0;
    virtual void setColorForPoint(QPoint point, uint rgb) = 0;
    virtual void setEnableGroup(bool on) = 0;
};

// Lets qobject_cast find this interface on a QObject, although the class itself is not one. Both
// sides must be built with the same identifier string.
Q_DECLARE_INTERFACE(VXFilterModuleInterace, "VXFilterModuleInterace")
