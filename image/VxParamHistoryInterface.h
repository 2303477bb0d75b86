#pragma once

#include <QMap>
#include <QString>

struct VXFilterParamGroup;

// The parameter undo history the image document drives: snapshots of the
// effect's parameter groups (deep copies, owned by the history once added).
class VxParamHistoryInterface {
public:
    virtual ~VxParamHistoryInterface() = default;

    virtual void add(QMap<QString, VXFilterParamGroup *> snapshot) = 0;
    virtual bool undo() = 0;
    virtual bool redo() = 0;
    virtual void clearAll() = 0;
    // Bit value 1: an earlier state can be restored; bit value 2: a later one.
    virtual int status() const = 0;
};
