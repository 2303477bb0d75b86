/*
 * Builds a fixed-size panel of captions and value fields and fills it from one preset at a time.
 * The constructor creates the child widgets once; display() and clear() afterwards change only
 * their texts. No pointer to the preset is kept, so the box must be filled again when the preset
 * changes. The text getters read from the widgets themselves, which are the only store of what is
 * shown.
 */
#include "presets/VxPresetInfoBox.h"

#include "presets/PresetItem.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

VxPresetInfoBox::VxPresetInfoBox(QWidget *parent)
    : QWidget(parent)
{
    m_title = new QLabel(tr("Preset Info"), this);
    m_frame = new QFrame(this);
    m_frame->setFixedSize(200, 200);
    m_frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    auto *nameCaption = new QLabel(tr("Name:"), m_frame);
    auto *authorCaption = new QLabel(tr("Created By:"), m_frame);
    auto *categoryCaption = new QLabel(tr("Category:"), m_frame);
    auto *descriptionCaption = new QLabel(tr("Description:"), m_frame);
    m_name = new QLabel(m_frame);
    m_author = new QLabel(m_frame);
    m_category = new QLabel(m_frame);
    // Texts from preset files are shown as they are, never as markup.
    for (QLabel *value : {m_name, m_author, m_category})
        value->setTextFormat(Qt::PlainText);
    m_description = new QTextEdit(m_frame);
    m_description->setFixedSize(180, 48);
    m_description->setFrameStyle(QFrame::NoFrame);
    m_description->setReadOnly(true);
    // The text background takes the window colour, so that the read-only description blends into
    // the frame and does not look like an input field.
    QPalette palette = m_description->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    m_description->setPalette(palette);

    QFont font = this->font();
    font.setPointSize(10);
    // The list's type is spelled out because labels and the text edit have different pointer
    // types, from which no common one could be deduced.
    for (QWidget *widget : std::initializer_list<QWidget *>{nameCaption, authorCaption, categoryCaption,
                                                            descriptionCaption, m_name, m_author, m_category,
                                                            m_description})
        widget->setFont(font);

    auto *grid = new QGridLayout(m_frame);
    grid->setAlignment(Qt::AlignLeft);
    grid->setSpacing(3);
    grid->addWidget(nameCaption, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(authorCaption, 1, 0);
    grid->addWidget(m_author, 1, 1);
    grid->addWidget(categoryCaption, 2, 0);
    grid->addWidget(m_category, 2, 1);
    // The description's caption and text span both columns, as the text is wider than the value
    // column alone.
    grid->addWidget(descriptionCaption, 3, 0, 1, 2);
    grid->addWidget(m_description, 4, 0, 1, 2);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_title);
    column->addWidget(m_frame);
}

void VxPresetInfoBox::display(const PresetItem *item)
{
    // A null preset empties the box, so a caller may pass on a missing selection untested.
    if (!item) {
        clear();
        return;
    }
    m_name->setText(item->m_name);
    m_author->setText(item->m_author);
    m_category->setText(item->m_goodFor);
    // Plain text here too: tags in a description appear literally.
    m_description->setPlainText(item->m_description);
}

void VxPresetInfoBox::clear()
{
    m_name->clear();
    m_author->clear();
    m_category->clear();
    m_description->clear();
}

QString VxPresetInfoBox::nameText() const
{
    return m_name->text();
}

QString VxPresetInfoBox::authorText() const
{
    return m_author->text();
}

QString VxPresetInfoBox::categoryText() const
{
    return m_category->text();
}

QString VxPresetInfoBox::descriptionText() const
{
    return m_description->toPlainText();
}
