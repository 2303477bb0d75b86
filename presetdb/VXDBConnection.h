#pragma once

#include <QSqlDatabase>
#include <QString>

class QThread;

// The module's connection to its SQLite file. Qt's connections belong to the
// thread that opened them, so the thread that made the module keeps one open
// connection, and an operation that runs on any other thread opens one of its
// own for that operation alone.
class VXDBConnection {
public:
    VXDBConnection();
    ~VXDBConnection();
    VXDBConnection(const VXDBConnection &) = delete;
    VXDBConnection &operator=(const VXDBConnection &) = delete;

    // A connection on the calling thread for one operation. Check isOpen();
    // error() says why it is not.
    class Use {
    public:
        Use(VXDBConnection &owner, const QString &path);
        ~Use();
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

        bool isOpen() const { return m_db.isOpen(); }
        QSqlDatabase &db() { return m_db; }
        QString error() const { return m_error; }

    private:
        QSqlDatabase m_db;
        QString m_name;
        QString m_error;
        bool m_ownsName = false;
    };

    // Closes the owner thread's connection, so that the file can be removed;
    // only that thread may.
    void close();

private:
    QString m_name;
    QThread *m_thread;
};
