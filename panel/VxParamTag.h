#pragma once

#include <QString>

// The parameter a panel widget stands for: its name and the key of its group.
// The panel builder sets both after construction; the panel's handlers read
// them back to find the parameter in the module's groups.
class VxParamTag {
public:
    void setName(const QString &name) { m_name = name; }
    void setGroup(const QString &group) { m_group = group; }
    QString name() const { return m_name; }
    QString group() const { return m_group; }

private:
    QString m_name;
    QString m_group;
};
