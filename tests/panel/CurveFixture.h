#pragma once

#include "panel/VXHistogramWidget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>

// Drives a curve surface with the mouse in graph units (0..255, origin at
// the bottom left), as a user's pointer would reach those levels.
class CurveMouse {
public:
    explicit CurveMouse(VXHistogramWidget *surface) : m_surface(surface) {}

    QPoint at(int x, int y) const
    {
        return m_surface->transformPointToView(QPointF(x, y), m_surface->graphRect()).toPoint();
    }
    void press(int x, int y) { QTest::mousePress(m_surface, Qt::LeftButton, Qt::NoModifier, at(x, y)); }
    void move(int x, int y) { movePixel(at(x, y)); }
    void release(int x, int y) { QTest::mouseRelease(m_surface, Qt::LeftButton, Qt::NoModifier, at(x, y)); }
    void pressPixel(const QPoint &pixel) { QTest::mousePress(m_surface, Qt::LeftButton, Qt::NoModifier, pixel); }
    // QTest's move reaches a widget that does not track the mouse only when
    // the window system saw the press; this one is sent with the button held.
    void movePixel(const QPoint &pixel)
    {
        QMouseEvent event(QEvent::MouseMove, pixel, m_surface->mapToGlobal(pixel), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_surface, &event);
    }
    void releasePixel(const QPoint &pixel)
    {
        QTest::mouseRelease(m_surface, Qt::LeftButton, Qt::NoModifier, pixel);
    }

private:
    VXHistogramWidget *m_surface;
};
