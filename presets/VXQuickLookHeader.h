#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The quick look's header bar: the "ORIGINAL" button, the search controls
// (previous search, collection, view menu, keywords, random, similar,
// colour pick, stop) and the close button. The quick look connects them.
class VXQuickLookHeader : public QFrame {
    Q_OBJECT
public:
    static const char *const kSelectCollection;

    // `collections` fill the collection box after "Select Collection"; the
    // first item showing `collection` (translated) becomes current.
    VXQuickLookHeader(const QStringList &collections, const QString &collection, const QString &workflow,
                      QWidget *parent);

    QToolButton *const historyButton;
    QToolButton *const lastSearchButton;
    QToolButton *const markedButton;
    QToolButton *const favoritesButton;
    QToolButton *const originalButton;
    QToolButton *const randomButton;
    QToolButton *const colorPickButton;
    QToolButton *const similarButton;
    QToolButton *const closeButton;
    QToolButton *const stopButton;
    QComboBox *const workflowBox;
    QLabel *const workflowLabel;
    QComboBox *const collectionBox;
    QLabel *const collectionLabel;
    QComboBox *const viewFilterBox;
    QLineEdit *const keywordEdit;
    QLabel *const keywordLabel;

private:
    void setUpButtons(const QString &buttonStyle);
    void setUpBoxes(const QStringList &collections, const QString &collection, const QString &workflow);
    void layOut();
};
