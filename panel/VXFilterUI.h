#pragma once

#include "engine/VXFilterPanel.h"

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPolygon>
#include <QString>
#include <QVector>

class QColor;
class QFrame;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;
class QWidget;
class VXFiltersAndEffectsModule;

// Controller of the parameter panel of the selected effect. It shows run
// failures, keeps the special values that pass through the panel and pushes
// values arriving from the module into the widgets registered with it.
class VXFilterUI : public QObject, public VXFilterPanel {
    Q_OBJECT
public:
    explicit VXFilterUI(VXFiltersAndEffectsModule *module);
    // Makes the panel of the module and attaches it; the module owns it.
    static VXFilterUI *attachTo(VXFiltersAndEffectsModule *module);

    bool generateFilterUI(QFrame *panel, QVBoxLayout *layout, int width) override;
    // Registers the widget made for a category, a group, a parameter (group key
    // followed by parameter key) or the mask preview; a later one replaces it.
    void registerWidget(const QString &key, QWidget *widget);

    void handlePluginError(int status) override;
    void doFilter(bool changed);
    void updateHistoryWidget(QString name, bool checked) override;
    void doMaskPreviews(QImage *image, QString name) override;
    void doGrainPreview(QImage *image, QString name) override;
    void setHistogramImage(QImage *image) override;
    QImage histogramImage() const { return m_histogramImage; }
    void handleGlobalUndo(bool run) override;
    bool isBusy() const override { return m_noCategoryExpanded; }
    void forceCollapseCategories() override;
    void execEffectWizard() override;
    QPolygon controlPoints() const override { return QPolygon(m_controlPoints); }
    void forceOpenCategory(QString name, bool open) override;
    void forceOpenGroup(QString name, bool open) override;

    void updateWidget(QString group, QString param, VXParamKind kind, double value) override;
    void updateWidget(QString group, QString param, VXParamKind kind, double value, int id) override;
    void updateWidget(QString group, QString param, VXParamKind kind, double red, double green, double blue) override;
    void updateWidget(QString group, QString param, VXParamKind kind, QString listStyle, QString choice) override;
    void updateCurve(QString group, QString param, VXParamKind kind, QPolygon points) override;

public slots:
    void historyClicked();
    void handleRemoveFromHistory();
    void handleHistListUpdated(QListWidgetItem *item);
    void handleColorSelected(QColor colour) override;

private:
    void doUpdateHistFromUI();
    QString translation(const QString &text) const;

    VXFiltersAndEffectsModule *m_module;
    QMap<QString, QWidget *> m_widgets;
    bool m_noCategoryExpanded = true;
    QString m_centerParam;
    QString m_colorPickerGroup;
    QListWidget *m_historyList = nullptr;
    QImage m_histogramImage;
    QVector<QPoint> m_controlPoints{QPoint(0, 0), QPoint(255, 255)};
};
