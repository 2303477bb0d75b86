#pragma once

#include <QFileInfo>
#include <QMap>
#include <QObject>
#include <QString>

class VXFiltersAndEffectsModule;

// Finds the effect scripts under the module's filters folder and registers
// each under the name and priority it declares.
class VXFilterLoader : public QObject {
    Q_OBJECT
public:
    explicit VXFilterLoader(VXFiltersAndEffectsModule *module);

    void loadValidFilters();
    QMap<QString, QFileInfo> getFilterMap() const { return m_filters; }
    QMap<QString, int> getPriorityMap() const { return m_priorities; }
    QFileInfo getScriptFileFor(const QString &name) const { return m_filters.value(name); }

    // Scrambles script text, and unscrambles it again: the routine is its own inverse.
    static QString encryptDecrypt(const QString &text);

private:
    QMap<QString, QFileInfo> m_filters;
    QMap<QString, int> m_priorities;
    VXFiltersAndEffectsModule *m_module;
};
