#pragma once

#include "PhotoRecord.h"

#include "engine/VXFiltersAndEffectsModule.h"
#include "image/MyImageData.h"

#include <QFileInfo>
#include <QImage>
#include <QString>

#include <memory>

class VxDocumentOwner;

// What the benchmarks time on: a photograph scaled to 4000 x 3000 at 16
// bits, its image document with a view image of that size, and the effect
// module over the build's scripts and plug-ins with one script set up.
class BenchDocument {
public:
    // photo: a picture file; buildDir: the build with its Resources and plug-ins.
    BenchDocument(const QString &photo, const QString &buildDir);

    // A script under Resources/Filters, as the owner reports it.
    QFileInfo script(const QString &relativePath) const;
    // The view image the owner hands out; sized by start.
    QImage *view() { return &m_view; }
    // The document for owner, with script set up in the module. False, with
    // the reason printed, when the photograph, the document or the script fails.
    bool start(VxDocumentOwner *owner, const QFileInfo &script);

    const VXPImage &record() const { return *m_photo->record(); }
    MyImageData &document() { return *m_document; }
    VXFiltersAndEffectsModule &module() { return m_module; }

private:
    QString m_photoPath;
    QString m_filters;
    std::unique_ptr<PhotoRecord> m_photo;
    QImage m_view;
    VXFiltersAndEffectsModule m_module;
    std::unique_ptr<MyImageData> m_document;
};
