/*
 * Wraps a VXGraphWidget in a frame with optional rows of controls. Curve data and settings pass
 * through to the graph, while the flags kept here decide which rows setupControls builds. Changes
 * to the transformation are announced by a signal passed on from the graph.
 */
#pragma once

#include "panel/VXColorTransformation.h"

#include <QFrame>
#include <QPolygon>
#include <QPolygonF>

class QComboBox;
class QFrame;
class QGridLayout;
class QPushButton;
class QVBoxLayout;
class VXGraphWidget;

// The curves panel: the graph with, as asked for, Red/Green/Blue channel
// buttons, a Reset button, a channel list and the Curved/Freehand and
// Linear/Logarithmic button pairs.
class VXColorTransformWidget : public QFrame {
    Q_OBJECT
public:
    VXColorTransformWidget(float scale, QWidget *parent, bool showsChannelsCombo, bool showsLinearLogarithmic,
                           bool showsCurveFreehand, bool threeChannelMode, bool histogramOnlyMode);

    VXColorTransformation *colorTransformation() const;
    void setIsGrayScale(bool grey);
    void setHasAlpha(bool hasAlpha);
    void setControlPoints(const QPolygon &points, VXChannelIndex channel);
    QPolygon controlPoints(VXChannelIndex channel) const;
    QPolygonF getCurvePoints(VXChannelIndex channel) const;
    void setAllCurvesSettings(const bool *curved, bool regenerate);
    void getAllCurvesSettings(bool *curved) const;

signals:
    void colorTransformationChanged(VXColorTransformation *transformation);
    // This and the next three are signals in spite of their names: they carry a choice to the
    // radio buttons, if these exist, and are emitted with true.
    void setCurvesChecked(bool checked);
    void setFreehandChecked(bool checked);
    void setLogarithmicChecked(bool checked);
    void setLinearChecked(bool checked);

public slots:
    void setUsingCurves(bool curved);
    void setUsingLogarithm(bool logarithmic);
    void setShowsChannelsCombo(bool shows);
    void setShowsLinearLogarithmic(bool shows);
    void setShowsCurveFreehand(bool shows);
    void setContinuousUpdate(bool continuous);
    void setThreeChannelMode(bool threeChannels);

private:
    void setupControls();
    void setChannelsComboItems(bool withAlpha);
    void addCurvesButtonsToLayout(QGridLayout *grid, int row);
    void addLogarthmicButtonsToLayout(QGridLayout *grid, int row);

    VXGraphWidget *m_graph;
    // Owned by m_controls; null while the list is not shown.
    QComboBox *m_channelsCombo = nullptr;
    // The three row flags take effect in setupControls, so a change has to be followed by a call
    // to it.
    bool m_showsChannelsCombo;
    bool m_showsLinearLogarithmic;
    bool m_showsCurveFreehand;
    bool m_threeChannelMode;
    bool m_histogramOnlyMode;
    QVBoxLayout *m_mainLayout;
    // Null when none of the three rows is wanted.
    QWidget *m_controls = nullptr;
    QFrame *m_channelButtons = nullptr;
    QPushButton *m_resetButton;
};
