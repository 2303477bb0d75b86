/*
 * Registers SQLite connections with Qt under names made from a running number, so that no two
 * collide. The owner's connection is opened by the first Use on its thread and stays open for the
 * later ones. A Use on another thread registers a name of its own and removes it again when it
 * ends.
 */
#include "presetdb/VXDBConnection.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

QAtomicInt g_serial;

const char kDriver[] = "QSQLITE";
const char kBaseName[] = "orvaneexchangelocal";

QString uniqueName()
{
    return QStringLiteral("%1-%2").arg(QLatin1String(kBaseName)).arg(g_serial.fetchAndAddRelaxed(1));
}

QSqlDatabase registered(const QString &name, const QString &path)
{
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QLatin1String(kDriver), name);
    // Qt takes a new file name only at the next open, so a connection to another path is closed
    // first.
    if (db.databaseName() != path) {
        db.close();
        db.setDatabaseName(path);
        db.setHostName(QStringLiteral("localhost"));
    }
    return db;
}

} // namespace

VXDBConnection::VXDBConnection() : m_name(uniqueName()), m_thread(QThread::currentThread()) {}

VXDBConnection::~VXDBConnection()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

void VXDBConnection::close()
{
    if (QThread::currentThread() == m_thread && QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
}

VXDBConnection::Use::Use(VXDBConnection &owner, const QString &path)
{
    if (path.isEmpty()) {
        m_error = QStringLiteral("The presets database has no file");
        return;
    }
    m_ownsName = QThread::currentThread() != owner.m_thread;
    m_name = m_ownsName ? uniqueName() : owner.m_name;
    m_db = registered(m_name, path);
    if (m_db.isOpen())
        return;
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return;
    }
    // Searches scan the whole presets table (it has no index but its key):
    // a cache that holds it and a mapped file keep them off the disk.
    QSqlQuery tuning(m_db);
    // Both settings belong to one connection, so they are made after an open; a connection found
    // open has returned above.
    tuning.exec(QStringLiteral("PRAGMA cache_size = -32768"));
    tuning.exec(QStringLiteral("PRAGMA mmap_size = 268435456"));
}

VXDBConnection::Use::~Use()
{
    if (!m_ownsName)
        return;
    m_db.close();
    // The handle is emptied first: removeDatabase() warns and breaks the connection's queries
    // while a copy of it exists.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}
