#pragma once

#include "panel/VxParamTag.h"

#include <QList>
#include <QToolButton>

// The collapsible header of a category or a group: opening it shows the widgets
// it was given and, for a category, those of its groups the user had left open.
class VxFilterGroupButton : public QToolButton, public VxParamTag {
    Q_OBJECT
public:
    explicit VxFilterGroupButton(QWidget *parent = nullptr);

    QString getName() const { return name(); }
    QString getGroup() const { return VxParamTag::group(); }

    // Both lists run in the reverse order of insertion; neither owns its entries.
    void add(QWidget *widget);
    void addSubGroup(VxFilterGroupButton *subGroup);
    const QList<QWidget *> &widgets() const { return m_widgets; }
    const QList<VxFilterGroupButton *> &subGroups() const { return m_subGroups; }

    void setTopLevel(bool topLevel) { m_topLevel = topLevel; }
    bool isTopLevel() const { return m_topLevel; }
    bool isUserOpenedGrp() const { return m_userOpened; }

    void showHideSubGroups(bool show);
    void showHideGroupWidgets(bool show);

signals:
    void expanded(VxFilterGroupButton *btn);
    void collapsed(VxFilterGroupButton *btn);

public slots:
    void doClicked(bool checked);
    void forceDynClick(bool open);

private:
    // Emits expanded or collapsed and shows the matching arrow and check state.
    void showOpen(bool open);

    QList<QWidget *> m_widgets;
    QList<VxFilterGroupButton *> m_subGroups;
    bool m_topLevel = false;
    bool m_userOpened = false;
};
