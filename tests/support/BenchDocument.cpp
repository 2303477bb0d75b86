/*
 * Reads a picture, turns it into 16-bit planes and ties them to a document and the effect module,
 * so that a benchmark can run a script at once. The constructor only settles paths and builds the
 * module. start does the rest and must have succeeded before record() or document() is called, as
 * both dereference pointers that are null until then.
 */
#include "BenchDocument.h"

#include "plugin/interface/VXFilterStatus.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>

// m_module's initializer reads m_filters, which works because the class declares m_filters first;
// keep that order there.
BenchDocument::BenchDocument(const QString &photo, const QString &buildDir)
    : m_photoPath(photo)
    , m_filters(buildDir + QStringLiteral("/Resources/Filters"))
    , m_module(nullptr, m_filters, buildDir + QStringLiteral("/bin"), QString(),
               buildDir + QStringLiteral("/Resources/Grain"), nullptr)
{
}

QFileInfo BenchDocument::script(const QString &relativePath) const
{
    return QFileInfo(m_filters + QLatin1Char('/') + relativePath);
}

bool BenchDocument::start(VxDocumentOwner *owner, const QFileInfo &script)
{
    cv::Mat photo = cv::imread(m_photoPath.toStdString(), cv::IMREAD_COLOR);
    if (photo.empty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(m_photoPath));
        return false;
    }
    // Both sides are set outright, so a photograph that is not 4:3 is stretched, and each one
    // gives the same 12 million pixels.
    cv::resize(photo, photo, cv::Size(4000, 3000), 0, 0, cv::INTER_CUBIC);
    m_photo = std::make_unique<PhotoRecord>(photo, true);
    const VXPImage &r = record();
    m_view = QImage(r.width, r.height, QImage::Format_ARGB32);
    m_document = std::make_unique<MyImageData>(owner);
    if (m_document->setup(r.planes[0], r.planes[1], r.planes[2], r.rowBytes, MyImageData::Sample16, r.width,
                          r.height, &m_view)
        != 0) {
        std::fprintf(stderr, "the document refused the photograph\n");
        return false;
    }
    m_document->setModule(&m_module);
    if (m_module.setupFilter(script) != VXStatusSuccess) {
        std::fprintf(stderr, "cannot set up %s\n", qPrintable(script.filePath()));
        return false;
    }
    return true;
}
