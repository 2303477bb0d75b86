/*
 * Shows one preset as a picture button over a footer with a star and a name. Clicks on either
 * button are passed on as signals carrying the tile's index. The tile changes nothing by itself on
 * a click: its owner answers by calling setFavourite or setThumbnail.
 */
#include "presets/VXQuickLookTile.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const kFavouriteStar = ":/images/icons/140Icons/BWIcons140_0000s_0003_star_48.png";
const char *const kPlainStar = ":/images/icons/221Icons/BWIcons221_0000s_0003_star_48.png";
const char *const kPlaceholder = ":/images/defaultPreview.png";
const int kStarEdge = 15;

} // namespace

VXQuickLookTile::VXQuickLookTile(int index, const QString &name, bool favourite, int edge, QWidget *parent)
    : QFrame(parent), m_index(index), m_thumbnail(new QToolButton(this)), m_star(new QToolButton(this)),
      m_name(new QLabel(name, this))
{
    setStyleSheet(QStringLiteral("border-color: rgb(60,60,60);border-width: 1px;"));
    // Keeps the full name for name(), since the label may hold only a shortened one.
    m_thumbnail->setObjectName(name);
    m_thumbnail->setAutoRaise(true);
    m_thumbnail->setFixedSize(edge, edge);
    m_thumbnail->setIconSize(QSize(edge, edge));
    m_thumbnail->setIcon(QIcon(QPixmap(QString::fromLatin1(kPlaceholder))));
    connect(m_thumbnail, &QToolButton::clicked, this, [this] { emit chosen(m_index); });

    m_star->setAutoRaise(true);
    m_star->setFixedSize(kStarEdge, kStarEdge);
    m_star->setIconSize(QSize(kStarEdge, kStarEdge));
    m_star->setStyleSheet(QStringLiteral("color: rgb(190,190,190);"));
    m_star->setToolTip(tr("Mark/unmark item as favorite"));
    connect(m_star, &QToolButton::clicked, this, [this] { emit favouriteClicked(m_index); });
    setFavourite(favourite);

    QFont font = m_name->font();
    font.setPixelSize(12);
    m_name->setFont(font);
    // Rounded down: an edge of 180 gives 68.4, so the label is at most 68 pixels wide.
    m_name->setMaximumWidth(int(edge * 0.38));
    // A name wider than its label loses its middle, so that names of a series
    // ("... Toned II", "... Toned III") stay apart; the tooltip tells it whole.
    const QString shown = QFontMetrics(font).elidedText(name, Qt::ElideMiddle, m_name->maximumWidth());
    if (shown != name) {
        m_name->setText(shown);
        m_name->setToolTip(name);
    }
    m_name->setAlignment(Qt::AlignBottom);

    auto *footer = new QHBoxLayout;
    footer->setAlignment(Qt::AlignBottom);
    footer->addWidget(m_star);
    footer->addSpacing(8);
    footer->addWidget(m_name);
    footer->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_thumbnail);
    layout->addLayout(footer);
}

QString VXQuickLookTile::name() const
{
    return m_thumbnail->objectName();
}

void VXQuickLookTile::setThumbnail(const QPixmap &thumbnail)
{
    m_thumbnail->setIcon(QIcon(thumbnail));
    // The constructor sets the placeholder icon directly and not through here, so this flag marks
    // a picture that was really delivered.
    m_hasThumbnail = true;
}

// Updates the flag and the star but emits nothing, so an owner may call it while handling
// favouriteClicked without causing a loop.
void VXQuickLookTile::setFavourite(bool favourite)
{
    m_favourite = favourite;
    const QPixmap star(QString::fromLatin1(favourite ? kFavouriteStar : kPlainStar));
    // A star that failed to load is used as it is, giving an empty icon, because Qt warns when a
    // null pixmap is scaled.
    m_star->setIcon(QIcon(star.isNull() ? star
                                        : star.scaled(kStarEdge, kStarEdge, Qt::IgnoreAspectRatio,
                                                      Qt::FastTransformation)));
}
