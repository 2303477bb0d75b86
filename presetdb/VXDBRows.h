#pragma once

#include "presetdb/VXDBModuleEffect.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

class QSqlQuery;
class VXDBStatement;

// How preset rows go into statements and come back as records.
namespace VXDBRows {

// The columns every search reads, and those of the listings.
QString searchColumns();
QString listingColumns();
// The search columns from the presets table, followed by `rest`.
QString searchSql(const QString &rest);
VXDBModuleEffect *readSearchRow(const VXDBStatement &q);
// Positions 16 and 17 decode into the small pictures, or with
// `fullPictures` (every column read) into the full-size ones.
VXDBModuleEffect *readListingRow(const QSqlQuery &q, bool fullPictures);

// The insert of one row with a named placeholder per column.
QString insertSql();
// Binds every column of the insert; hue figures come from the dominant colours
// and figures that are not finite are stored as 0.
void bindRecord(QSqlQuery &q, const VXDBModuleEffect &record);

// JPEG at the writer's default quality; empty for a null picture.
QByteArray jpeg(const QPixmap &picture);
QByteArray jpeg(const QImage &picture);

} // namespace VXDBRows
