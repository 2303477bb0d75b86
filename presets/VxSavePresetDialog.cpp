/*
 * Builds the dialog's form in code and turns what the user does with it into the public result
 * fields. The constructor runs setupUi once, which creates the widgets, lists the collections and
 * preselects the current one; setItemsToEdit may then turn the form into an editor for a saved
 * preset. The collection result changes at once with a click or a new collection, while the texts
 * are copied from their fields only in okClicked. A new collection is just an item in the list and
 * a flag here.
 */
#include "presets/VxSavePresetDialog.h"

#include "app/VxMessageIcon.h"
#include "presets/VxPresetCollections.h"
#include "presets/VxPresetNameCheck.h"
#include "presets/VxPresetsResources.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Shared by the name, author and collection widgets; setupUi applies it to those three.
const char kFieldStyle[] =
    "background-color: rgb(68,73,77);border-width: 1px;border-color: rgb(100,100,100);border-style: solid;";
const int kFieldWidth = 310;
// Limits the name and author fields, counted in characters.
const int kMaxLineLength = 30;
// Folder names would break on these on one system or another.
const QString kIllegalCollectionCharacters = QStringLiteral("/?<>\\:*|\"'^");

// The path points into the compiled resources, so they have to be registered before the first list
// item is made.
QIcon folderIcon()
{
    return QIcon(QStringLiteral(":/images/folder.png"));
}

// A stretch, then the label and the field side by side.
QHBoxLayout *row(QLabel *label, QWidget *field, Qt::Alignment alignment = Qt::Alignment())
{
    // The layout has no parent yet; adding it to the dialog's column hands it over. The widgets
    // already belong to the dialog.
    auto *layout = new QHBoxLayout;
    layout->addStretch();
    layout->addWidget(label, 0, alignment);
    layout->addWidget(field, 0, alignment);
    // The default alignment is empty and leaves the row alone. The multi-line fields pass
    // AlignTop, so their label sits level with the first line of text.
    if (alignment)
        layout->setAlignment(alignment);
    return layout;
}

} // namespace

VxSavePresetDialog::VxSavePresetDialog(VxPresetCollections *presets)
    : m_presets(presets)
{
    // Comes before setupUi, whose list items load their icon from a resource path.
    vxInitPresetsResources();
    setupUi();
}

// The validator matches the whole text, so the pattern needs no anchors. "Look 1" fits, while "1
// Look" is refused at its first character. The pattern alone would admit 1 + 30 = 31 characters,
// but the field's own limit stops at 30.
QString VxSavePresetDialog::namePattern()
{
    return QStringLiteral("[A-Za-z]{1}[A-Za-z0-9_ -]{0,30}");
}

// Order matters here: the widgets come first, then the layouts that hold them, then retranslateUi,
// which writes into the labels, and last the preselection, which needs the filled list.
void VxSavePresetDialog::setupUi()
{
    QFont font = QApplication::font();
    font.setPointSize(font.pointSize() + 1);
    setFont(font);

    // CustomizeWindowHint drops the default title bar buttons, and only the title itself is asked
    // for again.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(410, 320);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setModal(true);

    m_nameLabel = new QLabel(this);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setMaxLength(kMaxLineLength);
    m_nameEdit->setFixedWidth(kFieldWidth);
    m_nameEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(namePattern()), m_nameEdit));

    m_authorLabel = new QLabel(this);
    m_authorEdit = new QLineEdit(this);
    m_authorEdit->setMaxLength(kMaxLineLength);
    m_authorEdit->setFixedWidth(kFieldWidth);

    m_descriptionLabel = new QLabel(this);
    m_descriptionEdit = new QPlainTextEdit(this);
    m_descriptionEdit->setFixedSize(kFieldWidth, 40);

    auto *keywordsLabel = new QLabel(tr("Keywords:"), this);
    m_keywordsEdit = new QPlainTextEdit(this);
    m_keywordsEdit->setFixedSize(kFieldWidth, 30);

    // The casts give the braced list one element type; without them the different widget classes
    // would not deduce to a common one.
    for (QWidget *field : {static_cast<QWidget *>(m_nameEdit), static_cast<QWidget *>(m_authorEdit),
                           static_cast<QWidget *>(m_descriptionEdit), static_cast<QWidget *>(m_keywordsEdit)})
        field->setFont(font);

    auto *saveInLabel = new QLabel(tr("Save In:"), this);
    m_collectionList = new QListWidget(this);
    m_collectionList->setSpacing(3);
    m_collectionList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_collectionList->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_collectionList->setFixedWidth(kFieldWidth);
    m_collectionList->setMinimumHeight(206);
    m_collectionList->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_collectionList->setMouseTracking(true);
    // Without a collections object the list simply starts empty, and the dialog still works.
    const QStringList names = m_presets ? m_presets->collectionNames() : QStringList();
    for (const QString &name : names)
        addCollectionItem(name);

    for (QWidget *field : {static_cast<QWidget *>(m_nameEdit), static_cast<QWidget *>(m_authorEdit),
                           static_cast<QWidget *>(m_collectionList)})
        field->setStyleSheet(QLatin1String(kFieldStyle));

    m_newCollectionButton = new QPushButton(QLatin1Char(' ') + tr("New Collection") + QLatin1Char(' '), this);

    auto *collectionColumn = new QVBoxLayout;
    collectionColumn->setContentsMargins(0, 0, 0, 0);
    collectionColumn->setSpacing(2);
    collectionColumn->addWidget(m_collectionList, 1, Qt::AlignLeft);
    collectionColumn->addSpacing(15);
    collectionColumn->addWidget(m_newCollectionButton, 0, Qt::AlignLeft);

    auto *collectionRow = new QHBoxLayout;
    collectionRow->addStretch();
    collectionRow->addWidget(saveInLabel, 0, Qt::AlignTop);
    collectionRow->addLayout(collectionColumn);

    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    for (QAbstractButton *button : m_buttonBox->buttons())
        button->setMinimumSize(60, 22);

    auto *column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignRight);
    column->addLayout(row(m_nameLabel, m_nameEdit));
    column->addLayout(row(m_authorLabel, m_authorEdit));
    column->addLayout(row(m_descriptionLabel, m_descriptionEdit, Qt::AlignTop));
    column->addLayout(row(keywordsLabel, m_keywordsEdit, Qt::AlignTop));
    column->addLayout(collectionRow);
    column->addStretch();
    column->addWidget(m_buttonBox);

    // The labels were created without text and get it here, as does the window title.
    retranslateUi(this);
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &VxSavePresetDialog::okClicked);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &VxSavePresetDialog::cancelClicked);
    connect(m_newCollectionButton, &QPushButton::clicked, this, &VxSavePresetDialog::saveInNewCollection);
    connect(m_collectionList, &QListWidget::itemClicked, this, &VxSavePresetDialog::collectionItemClicked);

    // Selecting an item from code does not emit itemClicked, so m_collection is set by hand beside
    // it. If no item matches, it stays empty until the user picks or creates a collection.
    const QString current = m_presets ? m_presets->currentCollection() : QString();
    for (int i = 0; i < m_collectionList->count(); ++i) {
        QListWidgetItem *item = m_collectionList->item(i);
        if (item->text() == current) {
            m_collectionList->setCurrentItem(item);
            m_collection = item->text();
            break;
        }
    }
}

void VxSavePresetDialog::retranslateUi(QDialog *dialog)
{
    // A language change keeps the edit title: the dialog is still editing.
    dialog->setWindowTitle(m_editMode ? tr("Edit Preset") : tr("Save Preset"));
    m_nameLabel->setText(tr("Preset Name:"));
    m_authorLabel->setText(tr("Created By:"));
    m_descriptionLabel->setText(tr("Description:"));
}

// Setting the font in setupUi can bring a change event here before the labels exist. The test on
// the type keeps retranslateUi, which dereferences them, out of that.
void VxSavePresetDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi(this);
}

// Works on the finished form, whose title was set while m_editMode was still false, hence the
// second setWindowTitle. The given collection goes straight into m_collection and the list's
// selection is left as it was; the disabled list sends no clicks that could overwrite it.
void VxSavePresetDialog::setItemsToEdit(const QString &name, const QString &author, const QString &description,
                                        const QString &keywords, const QString &collection)
{
    m_editMode = true;
    m_nameEdit->setText(name);
    m_nameEdit->setEnabled(false);
    m_authorEdit->setText(author);
    m_descriptionEdit->setPlainText(description);
    m_keywordsEdit->setPlainText(keywords);
    m_collection = collection;
    setWindowTitle(tr("Edit Preset"));
    m_collectionList->setEnabled(false);
    m_newCollectionButton->setEnabled(false);
}

// The name is read even in edit mode, where its disabled field still holds the text from
// setItemsToEdit. The collection needs no copying, because the list's handlers keep it up to date.
// Texts are taken as typed, without trimming.
void VxSavePresetDialog::okClicked()
{
    m_presetName = m_nameEdit->text();
    m_author = m_authorEdit->text();
    m_description = m_descriptionEdit->toPlainText();
    m_keywords = m_keywordsEdit->toPlainText();
    accept();
}

// The text results stay untouched, but m_collection and m_newCollection may have changed already,
// so the owner has to look at the result of exec() before using them.
void VxSavePresetDialog::cancelClicked()
{
    reject();
}

// The tests run from characters to name rules to duplicates, and the first one that fails gives
// the message. "A/B" is refused for its slash before the name check sees it.
QString VxSavePresetDialog::newCollectionProblem(const QString &name) const
{
    for (const QChar c : name) {
        if (kIllegalCollectionCharacters.contains(c))
            return tr("<p>The collection name contains illegal character for collection name. \n"
                      "Please enter another name without using the following characters: / ? < > \\ : * | \u201d ^ ' ");
    }
    const QString problem = VxPresetNameCheck::problem(name, VxPresetNameCheck::CollectionName);
    if (!problem.isEmpty())
        return QStringLiteral("<p>") + problem + QLatin1Char(' ') + tr("Please enter another name.");
    // One made earlier in this dialog counts as well: it would be a second item of the same name.
    bool exists = m_presets && m_presets->collectionNames().contains(name, Qt::CaseSensitive);
    // The loop is skipped when the name is already known and stops at the first match. Both
    // comparisons are case-sensitive.
    for (int i = 0; !exists && i < m_collectionList->count(); ++i)
        exists = m_collectionList->item(i)->text() == name;
    if (exists)
        return tr("<p>The Collection name you entered already exists. Please use another name.");
    return QString();
}

// Asks again after each refusal, starting from "Untitled" each time, until a name is accepted or
// the user gives up.
void VxSavePresetDialog::saveInNewCollection()
{
    for (;;) {
        bool ok = false;
        const QString name = QInputDialog::getText(this, tr("Create a New Collection"), tr("Collection Name:"),
                                                   QLineEdit::Normal, tr("Untitled"), &ok);
        // Confirming an empty name counts as giving up, without a message.
        if (!ok || name.isEmpty())
            return;
        const QString problem = newCollectionProblem(name);
        if (problem.isEmpty()) {
            addCollectionItem(name);
            // The new item was appended, so it is the last row: with four collections before, the
            // count is now 5 and the row 4. As this is no click, m_collection is set separately.
            m_collectionList->setCurrentRow(m_collectionList->count() - 1);
            m_collection = name;
            m_newCollection = true;
            return;
        }
        showRefusal(problem);
    }
}

void VxSavePresetDialog::collectionItemClicked(QListWidgetItem *item_p)
{
    if (item_p)
        m_collection = item_p->text();
}

void VxSavePresetDialog::addCollectionItem(const QString &name)
{
    // Passing the list as parent inserts the item and gives the list ownership, so the pointer
    // need not be kept.
    new QListWidgetItem(folderIcon(), name, m_collectionList);
}

void VxSavePresetDialog::showRefusal(const QString &text)
{
    QMessageBox box;
    box.setIconPixmap(VxMessageIcon::pixmap());
    box.setText(text);
    // Blocks until the box is closed, so saveInNewCollection asks for the next name only
    // afterwards.
    box.exec();
}
