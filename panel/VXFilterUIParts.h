#pragma once

#include <QBoxLayout>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QListWidget;
class QPushButton;
class VXFilterCurveWidget;
class VXVisualFeedbackFrame;

// What the builder made for the panel of the selected effect: the widgets the
// panel owns and shows, and the ones it talks to later. The panel keeps it;
// the builder fills it.
struct VXFilterUIParts {
    int panelWidth = 205;
    int headerWidth = 245;
    QVBoxLayout *layout = nullptr;
    // Guarded: the frame the main window gives may go before the panel does.
    QList<QPointer<QWidget>> ownedWidgets;
    // Category, group and parameter widgets (group key followed by parameter key) and the mask preview.
    QMap<QString, QWidget *> widgets;
    QList<QBoxLayout *> ownedLayouts;
    QList<QObject *> ownedObjects;
    bool hasVisualFeedback = false;
    bool hasMaskPreview = false;
    VXVisualFeedbackFrame *feedbackFrame = nullptr;
    VXFilterCurveWidget *curveWidget = nullptr;
    // The groups and parameters whose picks are made outside the panel.
    QString centerGroup;
    QString centerParam;
    QString colorSelectGroup;
    QString colorSelectParam;
    QString colorPickerGroup;
    QPushButton *applyButton = nullptr;
    QListWidget *historyList = nullptr;
    QAction *removeAction = nullptr;
};
