#pragma once

#include <QIcon>
#include <QString>
#include <QVector>
#include <QWidget>

class PresetItem;
class QHBoxLayout;
class QLabel;
class QToolButton;
class VXClickableLabel;
class VXColorSwatch;

// One tile of the presets panel: a favourite star, the preset's name, a dot
// that tells whether a rendered preview is cached, and a bar of colour
// swatches as wide as the preset's colour weights. The preset is not owned.
class VXPresetItemWidget : public QWidget {
    Q_OBJECT
public:
    // Tiles are size × 1.25 pixels wide.
    VXPresetItemWidget(int size, const QString &name, int tileIndex, PresetItem *item, QWidget *parent,
                       bool previewAvailable);

    // Shows another preset as a tile just built for it would, so that the
    // panel keeps its tiles from one list to the next instead of building
    // them again.
    void reuse(const QString &name, int tileIndex, PresetItem *item, bool showMarks);

    // Selects the tile and reports it, unless it is selected already.
    void setSelected();
    // Selects and reports the tile even when it was selected.
    void setSelectedViaKeyPress();
    // Takes the selected look without reporting: the preset is applied already.
    void markSelected();
    void setUnSelected();
    void setIcon(const QIcon &icon);
    QIcon icon() const { return m_icon; }

    PresetItem *presetItem() const { return m_item; }
    bool isSelected() const { return m_selected; }
    int tileWidth() const { return m_tileWidth; }
    int tileIndex() const { return m_tileIndex; }

    static QString normalLook();
    static QString selectedLook();
    static QString hoveredLook();

signals:
    void presetClicked(PresetItem *item);
    void presetHoverEntered(PresetItem *item);
    void icon1Clicked(PresetItem *item);

public slots:
    void showPreviewAvailable();
    void handlePreset();
    void handleFav();
    void handleLabelClicked(VXClickableLabel *label);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showPreset(const QString &name, PresetItem *item, bool previewAvailable);
    // True when the preset has colours, and so a colour bar.
    bool fillColorBar();
    VXColorSwatch *addSwatch();
    void showMark(const QString &path);
    void select();

    int m_tileIndex;
    int m_tileWidth;
    bool m_selected = false;
    bool m_hovered = false;
    bool m_showMarks;
    PresetItem *m_item;
    QIcon m_icon;
    QToolButton *m_favButton = nullptr;
    QToolButton *m_nameButton = nullptr;
    QLabel *m_previewMark = nullptr;
    QHBoxLayout *m_colorBar = nullptr;
    QVector<VXColorSwatch *> m_swatches;
};
