/*
 * Builds a 31-pixel-high bar of buttons, boxes and labels and gives them their texts, icons and
 * styles. The constructor creates all the controls as children, then styles the buttons, fills the
 * boxes and places everything in one row. It connects no signals: the controls are public constant
 * pointers, and their owner reacts to them. Two things here are relied on by the quick look's
 * searches: the first entry of the collection box and the order of the entries in the view menu.
 */
#include "presets/VXQuickLookHeader.h"

#include "app/VxStyleSheet.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

// Kept untranslated; setUpBoxes passes it through tr() for entry 0 of the collection box.
// searchByCollection compares with the text of that entry, not with this constant, to tell that no
// collection is chosen.
const char *const VXQuickLookHeader::kSelectCollection = "Select Collection";

namespace {

const char *const kGreyText = "color: rgb(190,190,190);";
const char *const kBoxStyle = "color: rgb(190,190,190);background-color: rgb(70,70,70);";
const int kButtonEdge = 23;

QString resourceStyleSheet(const char *path)
{
    QFile file(QString::fromLatin1(path));
    return VxStyleSheet::read(file);
}

// An iconEdge of 0 leaves the icon at the style's default size, as for the close button.
void setUpIconButton(QToolButton *button, const char *icon, int iconEdge, const QString &tip, const QString &style)
{
    button->setFixedSize(kButtonEdge, kButtonEdge);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    if (iconEdge > 0)
        button->setIconSize(QSize(iconEdge, iconEdge));
    button->setToolTip(tip);
    button->setStyleSheet(style);
}

} // namespace

VXQuickLookHeader::VXQuickLookHeader(const QStringList &collections, const QString &collection,
                                     const QString &workflow, QWidget *parent)
    : QFrame(parent), historyButton(new QToolButton(this)), lastSearchButton(new QToolButton(this)),
      markedButton(new QToolButton(this)), favoritesButton(new QToolButton(this)),
      originalButton(new QToolButton(this)), randomButton(new QToolButton(this)),
      colorPickButton(new QToolButton(this)), similarButton(new QToolButton(this)),
      closeButton(new QToolButton(this)), stopButton(new QToolButton(this)), workflowBox(new QComboBox(this)),
      workflowLabel(new QLabel(tr("WORKFLOWS: "), this)), collectionBox(new QComboBox(this)),
      collectionLabel(new QLabel(tr("COLLECTIONS: "), this)), viewFilterBox(new QComboBox(this)),
      keywordEdit(new QLineEdit(this)), keywordLabel(new QLabel(tr("KEYWORDS: "), this))
{
    QFont font = QApplication::font();
    // Drops the fraction and adds half a point: 9 and 9.75 both become 9.5.
    font.setPointSizeF(int(QApplication::font().pointSizeF()) + 0.5);
    // The casts give all the elements one type, without which the braced list could not be looped
    // over. Controls missing from the list keep their own font.
    for (QWidget *widget : {static_cast<QWidget *>(originalButton), static_cast<QWidget *>(workflowBox),
                            static_cast<QWidget *>(workflowLabel), static_cast<QWidget *>(collectionBox),
                            static_cast<QWidget *>(collectionLabel), static_cast<QWidget *>(keywordEdit),
                            static_cast<QWidget *>(keywordLabel)})
        widget->setFont(font);
    setUpButtons(resourceStyleSheet(":/qss/maskbutton.qss"));
    setUpBoxes(collections, collection, workflow);
    layOut();
    // The layout has no margin above or below, so the 23-pixel controls have 8 pixels to spare.
    setFixedHeight(31);
    // The rule has no selector, so it reaches the children as well. Where a child's own style
    // sheet sets the same property, the child's wins.
    setStyleSheet(QStringLiteral(
        "background-image: url(:/images/header-top-repeat-x.png);background-repeat: repeat-x;"));
}

void VXQuickLookHeader::setUpButtons(const QString &buttonStyle)
{
    setUpIconButton(historyButton, ":/images/view-previous.png", 20,
                    tr("Preview previously applied/selected presets (history)"), buttonStyle);
    setUpIconButton(lastSearchButton, ":/resources/undo.png", 14, tr("Use previous search criteria"), buttonStyle);
    // There is nothing to go back to yet; showRows enables the button once the history holds two
    // searches.
    lastSearchButton->setEnabled(false);
    setUpIconButton(markedButton, ":/images/view-snapshots.png", 20, tr("Preview previously marked presets"),
                    buttonStyle);
    setUpIconButton(favoritesButton, ":/images/view-favorited.png", 20, tr("Preview favorite presets"),
                    buttonStyle);
    setUpIconButton(randomButton, ":/images/dice.png", 17, tr("Show randomly selected results"), buttonStyle);
    setUpIconButton(colorPickButton, ":/images/colorpicker.png", 20, tr("Pick a color for color search"),
                    buttonStyle);
    colorPickButton->setCheckable(true);
    setUpIconButton(similarButton, ":/images/similar.png", 20,
                    tr("Select a preset to find other presets similar to it"), buttonStyle);
    // The checked look mirrors the similar-search mode, which also sets it from code on entering
    // and leaving.
    similarButton->setCheckable(true);
    setUpIconButton(closeButton, ":/images/back-arrow.png", 0,
                    tr("Close Quick-look view and return to application view"), buttonStyle);
    setUpIconButton(stopButton, ":/images/stop2.png", 17, tr("Stop current result before completion"),
                    QStringLiteral("border-color: rgb(190,190,190);border-width: 0px;border-style: solid;"
                                   "color: rgb(190,190,190);"));
    // At least 73 wide, wider when the header font needs it: the whole text shows.
    originalButton->setFixedHeight(21);
    originalButton->setMinimumWidth(73);
    originalButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The padding stays outside tr(), so translators see the bare word.
    originalButton->setText(QStringLiteral(" ") + tr("ORIGINAL") + QStringLiteral(" "));
    originalButton->setToolTip(tr("Show original image"));
    originalButton->setStyleSheet(resourceStyleSheet(":/qss/tabbutton.qss"));
    // Hidden: the view menu reaches their views.
    for (QToolButton *hidden : {historyButton, markedButton, favoritesButton, colorPickButton, similarButton,
                                stopButton})
        hidden->hide();
}

// Runs inside the constructor, before an owner can connect to the boxes, so filling them and
// choosing the current entry starts no search.
void VXQuickLookHeader::setUpBoxes(const QStringList &collections, const QString &collection,
                                   const QString &workflow)
{
    for (QComboBox *box : {workflowBox, collectionBox}) {
        box->setFixedHeight(kButtonEdge);
        box->setStyleSheet(QString::fromLatin1(kBoxStyle));
    }
    // Editable, because the workflow is shown as edit text and no entries are added to the list.
    workflowBox->setEditable(true);
    workflowBox->setEditText(workflow);
    workflowBox->hide();
    workflowLabel->setBuddy(workflowBox);
    workflowLabel->setStyleSheet(QString::fromLatin1(kGreyText));
    workflowLabel->hide();

    collectionBox->addItem(tr(kSelectCollection));
    collectionBox->addItems(collections);
    // The entries are compared as they are displayed, so the wanted name is translated first. The
    // match is on the whole text: "Film" does not select "Film Looks".
    const int current = collectionBox->findText(QCoreApplication::translate("QObject", collection.toUtf8().constData()),
                                                Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText answers -1 for a name that is not listed; the box then falls back to entry 0,
    // "Select Collection".
    collectionBox->setCurrentIndex(qMax(0, current));
    collectionLabel->setBuddy(collectionBox);
    collectionLabel->setStyleSheet(QString::fromLatin1(kGreyText));

    // handleViewFilter switches on the positions 0 to 3 of these four entries. A new entry belongs
    // at the end, or the switch must change with it.
    viewFilterBox->addItem(QIcon(QPixmap(QStringLiteral(":/resources/options.png")).scaled(12, 12)),
                           tr("Collection..."));
    viewFilterBox->addItem(QIcon(QStringLiteral(":/images/view-favorited.png")), tr("Favorites"));
    viewFilterBox->addItem(QIcon(QStringLiteral(":/images/view-snapshots.png")), tr("Snapshots"));
    viewFilterBox->addItem(QIcon(QStringLiteral(":/images/view-previous.png")), tr("Applied"));

    keywordEdit->setFixedSize(120, kButtonEdge);
    // This 120 counts characters; the one above is a width in pixels.
    keywordEdit->setMaxLength(120);
    keywordEdit->setStyleSheet(QString::fromLatin1(kBoxStyle));
    keywordLabel->setBuddy(keywordEdit);
    keywordLabel->setStyleSheet(QString::fromLatin1(kGreyText));
}

// Hidden controls are placed too: they take no room now, and would appear in their proper place if
// shown. The fixed spacings beside them remain either way.
void VXQuickLookHeader::layOut()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->addWidget(originalButton);
    layout->addStretch();
    layout->addWidget(lastSearchButton);
    layout->addSpacing(6);
    layout->addWidget(collectionLabel);
    layout->addWidget(collectionBox);
    layout->addSpacing(10);
    layout->addWidget(markedButton);
    layout->addSpacing(6);
    layout->addWidget(favoritesButton);
    layout->addSpacing(6);
    layout->addWidget(historyButton);
    layout->addSpacing(10);
    layout->addWidget(workflowLabel);
    layout->addWidget(workflowBox);
    layout->addSpacing(10);
    layout->addWidget(viewFilterBox);
    layout->addStretch();
    // Stretches can shrink to nothing in a narrow window; this gap keeps the keyword field at
    // least 150 pixels from the view menu.
    layout->addSpacing(150);
    layout->addWidget(keywordLabel);
    layout->addWidget(keywordEdit);
    layout->addSpacing(10);
    layout->addWidget(randomButton);
    layout->addSpacing(6);
    layout->addWidget(similarButton);
    layout->addSpacing(6);
    layout->addWidget(colorPickButton);
    layout->addSpacing(6);
    layout->addWidget(stopButton);
    layout->addSpacing(10);
    layout->addStretch();
    layout->addWidget(closeButton);
}
