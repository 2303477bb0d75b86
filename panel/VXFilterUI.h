#pragma once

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
class VXFilterUI : public QObject {
    Q_OBJECT
public:
    explicit VXFilterUI(VXFiltersAndEffectsModule *module);

    bool generateFilterUI(QFrame *panel, QVBoxLayout *layout, int width);
    // Registers the widget made for a category, a group, a parameter (group key
    // followed by parameter key) or the mask preview; a later one replaces it.
    void registerWidget(const QString &key, QWidget *widget);

    void handlePluginError(int status);
    void doFilter(bool changed);
    void updateHistoryWidget(QString name, bool checked);
    void doMaskPreviews(QImage *image, QString name);
    void doGrainPreview(QImage *image, QString name);
    void setHistogramImage(QImage *image);
    QImage histogramImage() const { return m_histogramImage; }
    void handleGlobalUndo(bool run);
    bool isBusy() const { return m_noCategoryExpanded; }
    void forceCollapseCategories();
    QPolygon controlPoints() const { return QPolygon(m_controlPoints); }
    void forceOpenCategory(QString name, bool open);
    void forceOpenGroup(QString name, bool open);

    void updateWidget(QString group, QString param, QString kind, double value);
    void updateWidget(QString group, QString param, QString kind, double value, int id);
    void updateWidget(QString group, QString param, QString kind, double red, double green, double blue);
    void updateWidget(QString group, QString param, QString kind, QString listStyle, QString choice);
    void updateCurve(QString group, QString param, QString kind, QPolygon points);

public slots:
    void historyClicked();
    void handleRemoveFromHistory();
    void handleHistListUpdated(QListWidgetItem *item);
    void handleColorSelected(QColor colour);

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
