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
struct VXFilterUIParts;

// Builds the widgets of a parameter panel from the categories, groups and
// parameters the selected script declared, one widget class per parameter
// kind (the kind's row in VXParamKindTable names its builder), and fills the
// panel's parts with them.
class VXFilterUICreator : public QObject {
    Q_OBJECT
public:
    explicit VXFilterUICreator(VXFilterUI *panel);

    // Where the widgets of one group go.
    struct Place {
        QFrame *frame;
        QVBoxLayout *layout;
        VxFilterGroupButton *category;
        VxFilterGroupButton *header;
        QHBoxLayout *headerRow;
        QString groupKey;
        QString special;
    };

    void dynamicAddGroups(QFrame *panel, QVBoxLayout *layout);
    QString translation(const QString &text) const;
    // The apply button and the list of applied filters, filled from the module.
    void addHistoryWidgets();

    // One builder per parameter kind.
    void addVisualFeedback(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addMaskPreview(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addCurveTool(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addMaskTools(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addBrushTool(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addSmartMaskTool(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addSlider(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addColorButton(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addCheckbox(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addUsageCheckbox(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    // A combo box or a radio list, as the list's format says.
    void addList(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addColorPicker(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addFileSelect(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addCenterSelect(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addColorSelectFromImage(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addDial(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);

private:
    VxFilterGroupButton *addCategory(const QString &name, const QString &tooltip, const Place &place);
    void addGroup(const QString &groupKey, Place &place);
    void addParameter(const QString &paramKey, const VXFilterParamDetails &param, const Place &place);
    void addRadioList(const VXFilterParamDetails &param, const Place &place);

    // A new row of margins 0, owned by the panel and added to the panel layout.
    QHBoxLayout *addRow(const Place &place, Qt::Alignment alignment);
    // Owned by the panel, hidden, and shown with the group's header.
    void own(QWidget *widget, const Place &place, bool withHeader = true);
    void registerAt(const QString &key, QWidget *widget);
    int buttonWidth() const;

    VXFilterUI *m_panel;
    VXFilterUIParts &m_parts;
};
