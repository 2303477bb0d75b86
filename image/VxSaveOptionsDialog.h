#pragma once

#include <QDialog>
#include <QMap>

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;

// What the three save-option dialogs share: their option lists, whose items
// carry the untranslated option word as data, labels, the colour-space list
// and the Ok/Cancel box. The getters return the words that writing compares.
class VxSaveOptionsDialog : public QDialog {
    Q_OBJECT
public:
    QString getColorProfile() const;

    // Fills the save-option map for a file name: "FILE_URL", and for a JPEG,
    // TIFF or PNG name the choices of its dialog, which is shown modally.
    // False when the dialog was cancelled.
    static bool chooseOptions(const QString &fileName, QMap<QString, QString> &options);

public slots:
    void okClicked();

protected:
    VxSaveOptionsDialog();

    // A list of the words, shown translated, with the given item selected.
    QComboBox *makeList(const QStringList &words, int selected);
    QLabel *makeLabel(const QString &text, Qt::Alignment alignment);
    QComboBox *colorSpaceList();
    QDialogButtonBox *makeButtonBox();
    // The TIFF and PNG layout: a grid of compression and bit depth ("16 bits"
    // selected), then a row with the colour-space list, then the buttons.
    void setupCompressionUi(const QString &title, const QStringList &compressions, Qt::Alignment spaceLabel,
                            QComboBox *&compression, QComboBox *&depth);
    // The untranslated word of the list's current item.
    static QString currentWord(const QComboBox *list);
    // Fixed size, modal.
    void finish(int width, int height);

private:
    QComboBox *m_colorSpace = nullptr;
};
