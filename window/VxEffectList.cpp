/*
 * Lists effects under their translated names and maps both the translated and the internal name
 * back to the internal one. Filling sorts by priority first, then records the names and adds the
 * rows, and ends by hiding the widget.
 */
#include "window/VxEffectList.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>
#include <QVector>

#include <algorithm>

VxEffectList::VxEffectList(QWidget *parent)
    : QListWidget(parent)
{
    setSpacing(3);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMouseTracking(true);
    setMinimumSize(200, 100);
    setFixedSize(265, 265);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setToolTip(tr("Displays all installed effects. Click on an effect to select it."));
}

QStringList VxEffectList::rowOrder(const QMap<QString, int> &priorities)
{
    QVector<QPair<int, QString>> order;
    for (auto it = priorities.cbegin(); it != priorities.cend(); ++it) {
        if (!it.key().isEmpty())
            order.append(qMakePair(it.value(), it.key()));
    }
    // Pairs compare by number, then by name: B=1, A=1, C=0 gives C, A, B.
    std::sort(order.begin(), order.end());
    QStringList names;
    for (const auto &entry : order)
        names.append(entry.second);
    return names;
}

void VxEffectList::fill(const QMap<QString, int> &priorities)
{
    qDebug() << "VxMainWindow::showFilters()";
    QStringList rows;
    for (const QString &effect : rowOrder(priorities)) {
        const QString display = QCoreApplication::translate("QObject", effect.toUtf8().constData());
        m_names.insert(display, effect);
        // Mapping the effect name to itself lets effectName() and knows() accept either form.
        m_names.insert(effect, effect);
        rows.append(display);
    }
    insertItems(0, rows);
    hide();
}
