#pragma once

#include <QFrame>

class QLabel;
class QPixmap;
class QToolButton;

// One tile of the quick look's grid: the preset's thumbnail (a placeholder
// until it is rendered), its favourite star and its name. A click on the
// thumbnail chooses the preset, a click on the star toggles its mark.
class VXQuickLookTile : public QFrame {
    Q_OBJECT
public:
    VXQuickLookTile(int index, const QString &name, bool favourite, int edge, QWidget *parent);

    int index() const { return m_index; }
    // The whole name, also where the label shows it cut short.
    QString name() const;
    void setThumbnail(const QPixmap &thumbnail);
    bool hasThumbnail() const { return m_hasThumbnail; }
    void setFavourite(bool favourite);
    bool isFavourite() const { return m_favourite; }
    QToolButton *thumbnailButton() const { return m_thumbnail; }
    QToolButton *starButton() const { return m_star; }

signals:
    void chosen(int index);
    void favouriteClicked(int index);

private:
    int m_index;
    bool m_hasThumbnail = false;
    bool m_favourite = false;
    QToolButton *m_thumbnail;
    QToolButton *m_star;
    QLabel *m_name;
};
