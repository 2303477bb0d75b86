#pragma once

#include <QLayout>

class VXGraphWidget;

// Keeps the graph frame's bars and surface at their fixed sizes, centred in
// whatever room the frame is given. It has no items of its own.
class VXGraphLayout : public QLayout {
    Q_OBJECT
public:
    explicit VXGraphLayout(VXGraphWidget *graph);

    void setGeometry(const QRect &rect) override;
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return 0; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    VXGraphWidget *m_graph;
};
