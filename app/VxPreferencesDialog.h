/*
 * Declares a Qt dialog with five check boxes and a spin box, filled from settings by one method
 * and answered by the okClicked slot.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QSpinBox;

// The six user preferences, read when the dialog opens and written on OK.
class VxPreferencesDialog : public QDialog {
    Q_OBJECT
public:
    VxPreferencesDialog();

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

protected:
    void changeEvent(QEvent *event) override;

public slots:
    void okClicked();

private:
    void readSettings();

    // The widget pointers start null, so code must not use one before that widget has been
    // created.
    QGroupBox *m_group = nullptr;
    QCheckBox *m_interactiveSliders = nullptr;
    QCheckBox *m_tooltips = nullptr;
    QCheckBox *m_autoUpdate = nullptr;
    QCheckBox *m_presetPreviews = nullptr;
    QCheckBox *m_autoHidePreview = nullptr;
    QLabel *m_thumbsLabel = nullptr;
    QSpinBox *m_thumbsInRow = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
