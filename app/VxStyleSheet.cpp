/*
 * Reads a whole style sheet file and decodes the bytes before the first NUL as Latin-1.
 */
#include "app/VxStyleSheet.h"

#include <QFile>
#include <QString>

QString VxStyleSheet::read(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    const int end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}
