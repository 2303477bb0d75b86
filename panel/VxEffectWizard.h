#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// The "Create Effect" dialog: asks for a new effect's name and its author.
class VxEffectWizard : public QDialog {
    Q_OBJECT
public:
    VxEffectWizard();

public slots:
    void okClicked();
    void cancelClicked();

private:
    void setupUI();

    QLabel *m_nameLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLabel *m_creatorLabel = nullptr;
    QLineEdit *m_creatorEdit = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
