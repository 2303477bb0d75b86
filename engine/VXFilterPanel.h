#pragma once

#include "engine/VXParamKind.h"

#include <QPolygon>
#include <QString>

class QColor;
class QFrame;
class QImage;
class QVBoxLayout;

// What the module asks of the parameter panel of the selected effect: build
// it, show run failures and previews, keep the applied-filter list and take
// values pushed from the module. The panel is attached to the module, which
// owns it from then on.
class VXFilterPanel {
public:
    virtual ~VXFilterPanel() = default;

    virtual bool generateFilterUI(QFrame *panel, QVBoxLayout *layout, int width) = 0;
    virtual void handlePluginError(int status) = 0;
    virtual void updateHistoryWidget(QString name, bool checked) = 0;
    virtual void doMaskPreviews(QImage *image, QString name) = 0;
    virtual void doGrainPreview(QImage *image, QString name) = 0;
    virtual void setHistogramImage(QImage *image) = 0;
    virtual void handleGlobalUndo(bool run) = 0;
    virtual bool isBusy() const = 0;
    virtual void forceCollapseCategories() = 0;
    virtual void execEffectWizard() = 0;
    virtual QPolygon controlPoints() const = 0;
    virtual void handleColorSelected(QColor colour) = 0;
    virtual void forceOpenCategory(QString name, bool open) = 0;
    virtual void forceOpenGroup(QString name, bool open) = 0;

    virtual void updateWidget(QString group, QString param, VXParamKind kind, double value) = 0;
    virtual void updateWidget(QString group, QString param, VXParamKind kind, double value, int id) = 0;
    virtual void updateWidget(QString group, QString param, VXParamKind kind, double red, double green,
                              double blue) = 0;
    virtual void updateWidget(QString group, QString param, VXParamKind kind, QString listStyle, QString choice) = 0;
    virtual void updateCurve(QString group, QString param, VXParamKind kind, QPolygon points) = 0;
};
