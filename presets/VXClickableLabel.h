#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

// A label that carries an id, a name and a colour for whoever handles its
// click, and reports left-button presses. Colour swatches of the preset
// tiles and the quick look's thumbnails use it.
class VXClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit VXClickableLabel(QWidget *parent = nullptr);

    void setID(int id) { m_id = id; }
    int id() const { return m_id; }
    void setName(const QString &name) { m_name = name; }
    QString name() const { return m_name; }
    // Carried only: the label does not paint it.
    void setBGColor(const QColor &color) { m_bgColor = color; }
    QColor bgColor() const { return m_bgColor; }
    // The picture the pointer takes over the label; empty keeps the cursor.
    void setCursorIconForHover(const QString &imagePath) { m_cursorImagePath = imagePath; }

signals:
    void labelClicked(VXClickableLabel *label);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_id = -1;
    QColor m_bgColor;
    QString m_name;
    QString m_cursorImagePath;
};
