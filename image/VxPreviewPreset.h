#pragma once

#include <QMap>
#include <QString>

// A preset as the image document and its owner read it for a preview: the
// collection it belongs to, and its values (group name -> parameter name ->
// value text) that the owner loads into the effect module.
class VxPreviewPreset {
public:
    virtual ~VxPreviewPreset() = default;

    virtual QString collectionName() const = 0;
    virtual QMap<QString, QMap<QString, QString>> values() const = 0;
};
