#pragma once

#include <QPixmap>

// The program's icon as its message boxes show it: at the size of the
// toolkit's own box icons, not the size the picture was drawn at.
class VxMessageIcon {
public:
    static constexpr int kSide = 64;
    static QPixmap pixmap();
};
