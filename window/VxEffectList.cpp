#include "window/VxEffectList.h"

#include <QCoreApplication>
#include <QDebug>
#include <QStringList>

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

void VxEffectList::fill(const QMap<QString, int> &priorities)
{
    qDebug() << "VxMainWindow::showFilters()";
    QStringList rows;
    for (int i = 0; i < priorities.size(); ++i) {
        const QString effect = priorities.key(i);
        const QString display = QCoreApplication::translate("QObject", effect.toUtf8().constData());
        m_names.insert(display, effect);
        m_names.insert(effect, effect);
        rows.append(display);
    }
    insertItems(0, rows);
    hide();
}
