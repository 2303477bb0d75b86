/*
 * Drives the preset-saving dialog against a small fixed set of collections and checks its widgets
 * and its result members. Each test function builds its own collections and its own dialog, so no
 * state passes from one to the next. Keys and clicks are simulated where the filtering of a field
 * or the effect of a button is under test; other texts are set directly. The collection result is
 * filled as soon as the dialog is built and follows the selection, while the typed texts reach
 * their result members on OK. The test with nested questions has to install its answering callback
 * before the click that opens them.
 */
#include "ModalSteps.h"
#include "PresetFixture.h"

#include "presets/VxSavePresetDialog.h"

#include <QDialogButtonBox>
#include <QValidator>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The current collection is the middle one, so a dialog that simply chose the first or the last
// row would fail the checks on the selection.
FakeCollections threeCollections()
{
    FakeCollections c;
    c.names = QStringList{QStringLiteral("My Collection"), QStringLiteral("Painting"), QStringLiteral("Sketch")};
    c.current = QStringLiteral("Painting");
    return c;
}

// Returns the texts in row order, so comparing them with a list of names checks the order as well
// as the content.
QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Both messages are compared in full, so the line feed, the markup and the blank at the end of
// this one count too.
const QString kIllegal = QStringLiteral(
    "<p>The collection name contains illegal character for collection name. \nPlease enter another name without "
    "using the following characters: / ? < > \\ : * | \u201d ^ ' ");
const QString kExists = QStringLiteral("<p>The Collection name you entered already exists. Please use another name.");

} // namespace

// The save-preset dialog: how it is built, what its name field lets through,
// which new collection names it refuses, and edit mode.
class TestSavePresetDialog : public QObject {
    Q_OBJECT
private slots:
    void builtFromTheCollections();
    void noCurrentCollectionChoosesNothing();
    // Qt Test calls a slot ending in _data to fill a table, then runs the slot of the same name
    // once for each row.
    void nameField_data();
    void nameField();
    void okTakesTheTexts();
    void cancelKeepsTheResults();
    void newCollectionName_data();
    void newCollectionName();
    void newCollectionAsksAgainUntilAccepted();
    void clickingACollectionChoosesIt();
    void editMode();
};

void TestSavePresetDialog::builtFromTheCollections()
{
    // The dialog is given a pointer to this object. Declaring it first means it is destroyed last
    // and outlives the dialog.
    FakeCollections collections = threeCollections();
    VxSavePresetDialog dialog(&collections);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Save Preset"));
    QVERIFY(dialog.isModal());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(itemTexts(dialog.collectionList()), collections.names);
    QVERIFY(!dialog.collectionList()->item(0)->icon().isNull());
    QCOMPARE(dialog.collectionList()->currentItem()->text(), QStringLiteral("Painting"));
    QCOMPARE(dialog.m_collection, QStringLiteral("Painting"));
    QVERIFY(!dialog.m_newCollection);
    QVERIFY(dialog.authorEdit()->text().isEmpty());
    QCOMPARE(dialog.nameEdit()->maxLength(), 30);
    QCOMPARE(dialog.authorEdit()->maxLength(), 30);
    QCOMPARE(dialog.nameEdit()->width(), 310);
    // Letters outside A to Z would not make a name the format can carry everywhere.
    QString accented = QStringLiteral("\u00c9t\u00e9");
    // validate() takes the text and the position by non-const reference, so both must be named
    // variables. Invalid is the result that makes a line edit refuse a keystroke; Intermediate
    // would still let it in.
    int position = 0;
    QCOMPARE(dialog.nameEdit()->validator()->validate(accented, position), QValidator::Invalid);
    QCOMPARE(dialog.newCollectionButton()->text(), QStringLiteral(" New Collection "));
    // This compares sizes in points, so it expects an application font that was sized in points:
    // pointSize() gives -1 for one sized in pixels.
    QCOMPARE(dialog.font().pointSize(), QApplication::font().pointSize() + 1);
}

void TestSavePresetDialog::noCurrentCollectionChoosesNothing()
{
    FakeCollections collections = threeCollections();
    // Differs from "Painting" in its first letter only. The current collection is matched with
    // regard to case, so no row is selected.
    collections.current = QStringLiteral("painting");
    VxSavePresetDialog dialog(&collections);
    QVERIFY(!dialog.collectionList()->currentItem());
    // Nothing was typed either: OK accepts the dialog with an empty name and without a collection.
    QTest::mouseClick(dialog.buttonBox()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.m_collection.isEmpty());
}

void TestSavePresetDialog::nameField_data()
{
    // The second column is what the field holds after all keys of the first were sent. A refused
    // key leaves the text as it was and the next key is judged afresh: in "3D Look" the 3 is
    // dropped, then D is accepted as the first character.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letters, digits, blanks, _ and -") << "Ink Wash-2_b" << "Ink Wash-2_b";
    QTest::newRow("a leading digit is refused") << "3D Look" << "D Look";
    QTest::newRow("a leading blank is refused") << " Ink" << "Ink";
    QTest::newRow("a slash is refused") << "Ink/Wash" << "InkWash";
    QTest::newRow("dots are refused") << "..Ink.Wash" << "InkWash";
    QTest::newRow("other punctuation is refused") << "Ink~Wash&Co!" << "InkWashCo";
    // Of the 35 keys the last five have no effect.
    QTest::newRow("at most 30 characters") << QString(35, QLatin1Char('a')) << QString(30, QLatin1Char('a'));
}

void TestSavePresetDialog::nameField()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    FakeCollections collections = threeCollections();
    VxSavePresetDialog dialog(&collections);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Sends one key event per character, so every character has to pass the validator and the
    // length limit by itself.
    QTest::keyClicks(dialog.nameEdit(), typed);
    QCOMPARE(dialog.nameEdit()->text(), shown);
}

void TestSavePresetDialog::okTakesTheTexts()
{
    FakeCollections collections = threeCollections();
    VxSavePresetDialog dialog(&collections);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The trailing blank is deliberate: the preset name is taken over untrimmed, although a new
    // collection name may not end with a blank.
    QTest::keyClicks(dialog.nameEdit(), QStringLiteral("Night Ink "));
    // Ten characters more than the field holds, so the result checked below is cut to 30.
    QTest::keyClicks(dialog.authorEdit(), QString(40, QLatin1Char('x')));
    dialog.descriptionEdit()->setPlainText(QStringLiteral("dark\nlines"));
    dialog.keywordsEdit()->setPlainText(QStringLiteral("ink, night"));
    QTest::mouseClick(dialog.buttonBox()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.m_presetName, QStringLiteral("Night Ink "));
    QCOMPARE(dialog.m_author, QString(30, QLatin1Char('x')));
    QCOMPARE(dialog.m_description, QStringLiteral("dark\nlines"));
    QCOMPARE(dialog.m_keywords, QStringLiteral("ink, night"));
    QVERIFY(dialog.m_authorID.isEmpty());
    QVERIFY(dialog.m_alsoGoodFor.isEmpty());
}

void TestSavePresetDialog::cancelKeepsTheResults()
{
    FakeCollections collections = threeCollections();
    VxSavePresetDialog dialog(&collections);
    // The text reaches the field but must not reach m_presetName, which is filled on OK. The
    // collection was already set when the dialog was built, so it is still there after Cancel.
    dialog.nameEdit()->setText(QStringLiteral("Typed"));
    QTest::mouseClick(dialog.buttonBox()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.m_presetName.isEmpty());
    QCOMPARE(dialog.m_collection, QStringLiteral("Painting"));
}

void TestSavePresetDialog::newCollectionName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: accepted

    // The character sits inside the name, as in "Travel/ 2", so the rules on blanks at the ends
    // and on dots cannot be what refuses it. The blank after %1 also keeps arg() from reading the
    // marker as %12.
    for (const char *c : {"/", "?", "<", ">", "\\", ":", "*", "|", "\"", "'", "^"})
        QTest::newRow(qPrintable(QStringLiteral("illegal %1").arg(QLatin1String(c))))
            << QStringLiteral("Travel%1 2").arg(QLatin1String(c)) << kIllegal;
    const QString again = QStringLiteral(" Please enter another name.");
    const QString blank = QStringLiteral("<p>A name cannot begin or end with a blank.") + again;
    const QString dots = QStringLiteral("<p>\".\" and \"..\" cannot be used as a name.") + again;
    QTest::newRow("dot") << "." << dots;
    QTest::newRow("two dots") << ".." << dots;
    // Only the exact names "." and ".." are refused; a name that merely consists of dots passes.
    QTest::newRow("three dots are a plain name") << "..." << QString();
    QTest::newRow("leading blank") << " Travel" << blank;
    QTest::newRow("trailing blank") << "Travel " << blank;
    QTest::newRow("trailing tab") << "Travel\t" << blank;
    // View names are compared without regard to case, and the message shows the view's own
    // spelling, not the typed one.
    QTest::newRow("a view's name in other letters") << "snapshots"
        << QStringLiteral("<p>\"Snapshots\" is the name of a view of the presets panel.") + again;
    QTest::newRow("a view's name") << "Favorites"
        << QStringLiteral("<p>\"Favorites\" is the name of a view of the presets panel.") + again;
    QTest::newRow("the collection view") << "COLLECTION"
        << QStringLiteral("<p>\"Collection\" is the name of a view of the presets panel.") + again;
    QTest::newRow("an existing collection") << "Painting" << kExists;
    // Unlike view names, existing collections are compared with regard to case, so "painting" may
    // stand beside "Painting".
    QTest::newRow("an existing collection in other letters") << "painting" << QString();
    QTest::newRow("a new name") << "Travel" << QString();
    QTest::newRow("inner blanks") << "Travel  2024" << QString();
}

void TestSavePresetDialog::newCollectionName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    FakeCollections collections = threeCollections();
    VxSavePresetDialog dialog(&collections);
    // Asks for the verdict directly, without opening a question or a message box. An empty text
    // means the name is accepted.
    QCOMPARE(dialog.newCollectionProblem(name), message);
}

void TestSavePresetDialog::newCollectionAsksAgainUntilAccepted()
{
    FakeCollections collections = threeCollections();
    VxSavePresetDialog dialog(&collections);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Each question is answered with the next text; a null text cancels it.
    QStringList answers;
    // Keeps one entry per question, in the form title|label|proposed text.
    QStringList asked;
    ModalSteps answerer;
    // The checks after each click read the outcome without waiting, so all questions must be
    // answered while the click is still being handled. The callback captures the lists by
    // reference, which lets each later click use newly queued answers.
    answerer.otherwise(ModalSteps::acceptBoxes([&](QDialog *widget) {
        auto *input = qobject_cast<QInputDialog *>(widget);
        if (!input || answers.isEmpty())
            return;
        asked << input->windowTitle() + QLatin1Char('|') + input->labelText() + QLatin1Char('|') + input->textValue();
        const QString answer = answers.takeFirst();
        // Tests for null and not for empty, so an empty answer is still entered and accepted. The
        // null entry has already left the queue here.
        if (answer.isNull())
            return;
        auto *line = input->findChild<QLineEdit *>();
        // Removes the proposed "Untitled", so the field holds nothing but the answer.
        line->clear();
        QTest::keyClicks(line, answer);
        input->accept();
    }));

    // The first two answers are refused with a message box each and the third is accepted, which
    // gives three questions but two boxes.
    answers << QStringLiteral("..") << QStringLiteral("Painting") << QStringLiteral("Travel");
    QTest::mouseClick(dialog.newCollectionButton(), Qt::LeftButton);
    QCOMPARE(asked.first(), QStringLiteral("Create a New Collection|Collection Name:|Untitled"));
    QCOMPARE(asked.size(), 3);
    QCOMPARE(answerer.boxTexts.size(), 2);
    QCOMPARE(answerer.boxTexts.at(1), kExists);
    QCOMPARE(itemTexts(dialog.collectionList()).last(), QStringLiteral("Travel"));
    QCOMPARE(dialog.collectionList()->currentItem()->text(), QStringLiteral("Travel"));
    QCOMPARE(dialog.m_collection, QStringLiteral("Travel"));
    QVERIFY(dialog.m_newCollection);

    // The same name a second time would list it twice: refused, then cancelled.
    answers << QStringLiteral("Travel") << QString();
    QTest::mouseClick(dialog.newCollectionButton(), Qt::LeftButton);
    // The box texts add up over the clicks: two from the first round and one for the repeated
    // name.
    QCOMPARE(answerer.boxTexts.size(), 3);
    QCOMPARE(answerer.boxTexts.last(), kExists);
    QCOMPARE(dialog.collectionList()->count(), 4);
    QCOMPARE(dialog.m_collection, QStringLiteral("Travel"));

    // An empty answer does nothing.
    answers << QString(QLatin1String(""));
    QTest::mouseClick(dialog.newCollectionButton(), Qt::LeftButton);
    QCOMPARE(dialog.collectionList()->count(), 4);
    // The empty queue proves that the question was put. The unchanged row count alone would also
    // hold if no question had opened.
    QVERIFY(answers.isEmpty());
}

void TestSavePresetDialog::clickingACollectionChoosesIt()
{
    FakeCollections collections = threeCollections();
    VxSavePresetDialog dialog(&collections);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Set by hand to show that choosing an existing collection leaves the flag as it is.
    dialog.m_newCollection = true;
    QListWidget *list = dialog.collectionList();
    QListWidgetItem *sketch = list->item(2);
    // visualItemRect() is in viewport coordinates, so the click must go to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(sketch).center());
    QCOMPARE(dialog.m_collection, QStringLiteral("Sketch"));
    QVERIFY(dialog.m_newCollection);
}

void TestSavePresetDialog::editMode()
{
    FakeCollections collections = threeCollections();
    VxSavePresetDialog dialog(&collections);
    // The name starts with a digit, which typing would refuse, yet an existing preset must keep
    // it. The collection differs from the current "Painting", so the check below shows that the
    // argument wins.
    dialog.setItemsToEdit(QStringLiteral("3D Look"), QStringLiteral("Ann"), QStringLiteral("desc"),
                          QStringLiteral("keys"), QStringLiteral("Sketch"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Preset"));
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("3D Look"));
    QVERIFY(!dialog.nameEdit()->isEnabled());
    QVERIFY(!dialog.collectionList()->isEnabled());
    QVERIFY(!dialog.newCollectionButton()->isEnabled());
    QCOMPARE(dialog.authorEdit()->text(), QStringLiteral("Ann"));
    QCOMPARE(dialog.descriptionEdit()->toPlainText(), QStringLiteral("desc"));
    QCOMPARE(dialog.keywordsEdit()->toPlainText(), QStringLiteral("keys"));
    QCOMPARE(dialog.m_collection, QStringLiteral("Sketch"));

    // A language change while editing keeps the edit title.
    QEvent change(QEvent::LanguageChange);
    // sendEvent() delivers at once and does not take ownership, so an event on the stack will do
    // and the title can be checked straight away.
    QApplication::sendEvent(&dialog, &change);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Preset"));

    // The name field is disabled in edit mode, but OK must still hand its text over.
    QTest::mouseClick(dialog.buttonBox()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(dialog.m_presetName, QStringLiteral("3D Look"));
    QCOMPARE(dialog.m_collection, QStringLiteral("Sketch"));
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSavePresetDialog)
#include "tst_save_preset_dialog.moc"
