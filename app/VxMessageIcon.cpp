/*
 * Loads the icon from the resources, asking for 64 by 64.
 */
#include "app/VxMessageIcon.h"

#include <QIcon>

QPixmap VxMessageIcon::pixmap()
{
    return QIcon(QStringLiteral(":/resources/viVod_icon.png")).pixmap(kSide, kSide);
}
