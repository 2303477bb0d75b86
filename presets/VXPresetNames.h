#pragma once

#include <QObject>

// The names of the built-in collections and presets live in data, where the
// translation tools cannot see them; this class passes each through the
// translation function in the context "QObject" so that they are extracted.
// The program never makes one: names are looked up by their exact text.
class VXPresetNames : public QObject {
    Q_OBJECT
public:
    VXPresetNames();
};
