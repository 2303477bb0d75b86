#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class VxPresetCollections;

// Asks for a new preset's name, author, description, keywords and collection,
// or lets the user edit those of a saved one. It only collects: the owner reads
// the results after exec() and creates the collection and the file.
class VxSavePresetDialog : public QDialog {
    Q_OBJECT
public:
    explicit VxSavePresetDialog(VxPresetCollections *presets);
    ~VxSavePresetDialog() override = default;

    void setupUi();
    void retranslateUi(QDialog *dialog);
    // Edit mode: the name and the collection are fixed.
    void setItemsToEdit(const QString &name, const QString &author, const QString &description,
                        const QString &keywords, const QString &collection);

    // Why a new collection's name is refused, as the message shown; empty
    // when it may be created.
    QString newCollectionProblem(const QString &name) const;

    QString m_presetName;
    QString m_author;
    QString m_authorID;
    QString m_description;
    QString m_keywords;
    QString m_alsoGoodFor;
    QString m_collection;
    bool m_newCollection = false;
    VxPresetCollections *m_presets;

    // The widgets, for the owner's tests and the screenshots.
    QLineEdit *nameEdit() const { return m_nameEdit; }
    QLineEdit *authorEdit() const { return m_authorEdit; }
    QPlainTextEdit *descriptionEdit() const { return m_descriptionEdit; }
    QPlainTextEdit *keywordsEdit() const { return m_keywordsEdit; }
    QListWidget *collectionList() const { return m_collectionList; }
    QPushButton *newCollectionButton() const { return m_newCollectionButton; }
    QDialogButtonBox *buttonBox() const { return m_buttonBox; }

    // The pattern of preset names: a letter, then letters, digits, "_", " " and "-".
    static QString namePattern();

protected:
    void changeEvent(QEvent *event) override;

public slots:
    void cancelClicked();
    void okClicked();
    void saveInNewCollection();
    void collectionItemClicked(QListWidgetItem *item_p);

private:
    void addCollectionItem(const QString &name);
    void showRefusal(const QString &text);

    bool m_editMode = false;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_authorLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QLineEdit *m_authorEdit = nullptr;
    QPlainTextEdit *m_descriptionEdit = nullptr;
    QPlainTextEdit *m_keywordsEdit = nullptr;
    QListWidget *m_collectionList = nullptr;
    QPushButton *m_newCollectionButton = nullptr;
    QDialogButtonBox *m_buttonBox = nullptr;
};
