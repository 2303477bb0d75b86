/*
 * Hands the rectangle given to the frame on to the graph widget, which places its own children,
 * and answers size questions from that widget's size hint.
 */
#include "panel/VXGraphLayout.h"

#include "panel/VXGraphWidget.h"

VXGraphLayout::VXGraphLayout(VXGraphWidget *graph) : QLayout(graph), m_graph(graph) {}

void VXGraphLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    m_graph->layoutForRect(rect);
}

void VXGraphLayout::addItem(QLayoutItem *item)
{
    delete item; // nothing is laid out but the graph's own parts
}

QLayoutItem *VXGraphLayout::itemAt(int) const
{
    return nullptr;
}

QLayoutItem *VXGraphLayout::takeAt(int)
{
    return nullptr;
}

QSize VXGraphLayout::sizeHint() const
{
    return m_graph->sizeHint();
}

int VXGraphLayout::heightForWidth(int) const
{
    // The width does not matter, since the graph never scales to its room.
    return m_graph->sizeHint().height();
}
