#pragma once

#include <QWidget>

class PresetItem;
class QFrame;
class QLabel;
class QTextEdit;

// A preset's name, author, keywords and description in a small framed box
// under the title "Preset Info".
class VxPresetInfoBox : public QWidget {
    Q_OBJECT
public:
    explicit VxPresetInfoBox(QWidget *parent = nullptr);

    // The "Category:" row shows the keywords (the file's "GoodFor").
    void display(const PresetItem *item);
    void clear();

    QString nameText() const;
    QString authorText() const;
    QString categoryText() const;
    QString descriptionText() const;
    QFrame *infoFrame() const { return m_frame; }

private:
    QLabel *m_title = nullptr;
    QFrame *m_frame = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_author = nullptr;
    QLabel *m_category = nullptr;
    QTextEdit *m_description = nullptr;
};
