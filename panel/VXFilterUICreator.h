#pragma once

#include <QObject>
#include <QString>

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;
class VXFilterUI;
class VxFilterGroupButton;
struct VXFilterParamDetails;

// Builds the widgets of a parameter panel from the categories, groups and
// parameters the selected script declared, one widget class per parameter
// kind, and fills the panel controller's registry and lists with them.
class VXFilterUICreator : public QObject {
    Q_OBJECT
public:
    explicit VXFilterUICreator(VXFilterUI *panel);

    void dynamicAddGroups(QFrame *panel, QVBoxLayout *layout);
    QString translation(const QString &text) const;
    // The apply button and the list of applied filters, filled from the module.
    void addHistoryWidgets();

private:
    // Where the widgets of one group go.
    struct GroupPlace {
        QFrame *frame;
        QVBoxLayout *layout;
        VxFilterGroupButton *category;
        VxFilterGroupButton *header;
        QHBoxLayout *headerRow;
        QString groupKey;
        QString special;
    };

    VxFilterGroupButton *addCategory(const QString &name, const QString &tooltip, const GroupPlace &place);
    void addGroup(const QString &groupKey, GroupPlace &place);
    void addParameter(const QString &paramKey, const VXFilterParamDetails &param, const GroupPlace &place);
    void addRadioList(const VXFilterParamDetails &param, const GroupPlace &place);

    // A new row of margins 0, owned by the panel and added to the panel layout.
    QHBoxLayout *addRow(const GroupPlace &place, Qt::Alignment alignment);
    // Owned by the panel, hidden, and shown with the group's header.
    void own(QWidget *widget, const GroupPlace &place, bool withHeader = true);
    void registerAt(const QString &key, QWidget *widget);
    int buttonWidth() const;

    VXFilterUI *m_panel;
};
