#ifndef VXLOADEDMASK_H
#define VXLOADEDMASK_H

#include <QString>

#include <vxrecords.h>

class VXEngineLibrary;

// A mask file read into an engine record by the mask-loading library of our
// lib folder. The engine allocated the record's plane, so the engine releases
// it when the object is dropped.
class VXLoadedMask
{
public:
    explicit VXLoadedMask(VXEngineLibrary &engine);
    ~VXLoadedMask();
    VXLoadedMask(const VXLoadedMask &) = delete;
    VXLoadedMask &operator=(const VXLoadedMask &) = delete;

    // Reads the file at path as a mask of the reference's full size. Answers
    // why it could not, or an empty text.
    QString load(const QString &path, const VXPImage &reference);

    VXPImage *record() { return &m_record; }

private:
    VXEngineLibrary &m_engine;
    VXPImage m_record;
};

#endif
