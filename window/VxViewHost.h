#pragma once

#include <QFileInfo>
#include <QRect>
#include <QSize>
#include <QString>

class MyImageData;
class VXFiltersAndEffectsModule;

// What the window's preview views ask of the window: the document they
// show, the module and effect that make its processed picture, whether the
// window runs at all, and the run a change of view calls for.
class VxViewHost {
public:
    virtual ~VxViewHost() = default;

    // Null before an image.
    virtual MyImageData *viewDocument() const = 0;
    virtual VXFiltersAndEffectsModule *viewModule() const = 0;
    // The first image is ready: changes of view run the effect.
    virtual bool viewsReady() const = 0;
    // The whole picture is going through the effect: the views keep still.
    virtual bool finalApplyRunning() const = 0;
    virtual QSize viewImageSize() const = 0;
    virtual bool isNoWindow() const = 0;
    virtual QFileInfo currentEffectFile() const = 0;
    virtual int callDoFilter() = 0;
    // The document composes the picture of the view mode (original or processed).
    virtual void changeDocumentMode(QRect &rect, int mode) = 0;
    virtual void updateStatusTip(const QString &text, bool show) = 0;
};
