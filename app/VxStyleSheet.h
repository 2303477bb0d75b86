#pragma once

class QFile;
class QString;

// Style sheets are stored as Latin-1 text, possibly NUL-terminated.
class VxStyleSheet {
public:
    // The text up to the first NUL; empty when the file cannot be read.
    static QString read(QFile &file);
};
