/*
 * Supplies the exchange tests with scripted dialog answers, temporary environment values, direct
 * SQL access and small pictures. The prompter's questions all draw on one queue, so a script must
 * list its answers in the order the questions come, whatever their kind. The SQL helpers share one
 * named connection, set up from environment variables on first use.
 */
#include "ExchangeFixture.h"

#include <QBuffer>
#include <QImageReader>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

ScriptedPrompter &ScriptedPrompter::answer(const QString &text)
{
    m_answers << text;
    return *this;
}

ScriptedPrompter &ScriptedPrompter::cancel()
{
    m_answers << QVariant();
    return *this;
}

bool ScriptedPrompter::next(const QString &title, QString *answer)
{
    asked << title;
    // An exhausted list and a queued cancel both give an invalid QVariant. An empty text is a
    // valid one, so answer(QString()) still counts as an answer. On a cancel the caller's string
    // is left untouched.
    const QVariant given = m_answers.isEmpty() ? QVariant() : m_answers.takeFirst();
    if (!given.isValid())
        return false;
    *answer = given.toString();
    return true;
}

bool ScriptedPrompter::askText(const QString &title, const QString &, QString *answer)
{
    return next(title, answer);
}

bool ScriptedPrompter::askItem(const QString &title, const QString &, const QStringList &items, QString *answer)
{
    offered << items;
    return next(title, answer);
}

bool ScriptedPrompter::askOpenFile(const QString &caption, const QString &, const QString &, QString *path)
{
    return next(caption, path);
}

void ScriptedPrompter::showWarning(const QString &title, const QString &text)
{
    warnings << title + QLatin1Char(':') + text;
}

EnvOverride::EnvOverride(const char *name, const QByteArray &value)
    : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
{
    qputenv(name, value);
}

EnvOverride::~EnvOverride()
{
    // An unset variable and an empty one both read back as empty bytes, so only m_had tells
    // whether to restore or to remove. Overrides of the same name must end in reverse order.
    if (m_had)
        qputenv(m_name.constData(), m_old);
    else
        qunsetenv(m_name.constData());
}

namespace {

QSqlDatabase checkConnection()
{
    const QString name = QStringLiteral("exchange-check");
    // Asking for the connection without opening it lets the settings be filled in first. They are
    // read only while it is closed, so an environment change made later has no effect on an open
    // connection. If opening fails, the closed connection is returned and the next query reports
    // its own failure.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                   : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
    if (!db.isOpen()) {
        db.setHostName(qEnvironmentVariable("FACETRA_EXCHANGE_HOST"));
        db.setPort(qEnvironmentVariable("FACETRA_EXCHANGE_PORT").toInt());
        db.setDatabaseName(qEnvironmentVariable("FACETRA_EXCHANGE_DATABASE"));
        db.setUserName(qEnvironmentVariable("FACETRA_EXCHANGE_USER"));
        db.setPassword(qEnvironmentVariable("FACETRA_EXCHANGE_PASSWORD"));
        db.setConnectOptions(QStringLiteral("SSL_CA=") + qEnvironmentVariable("FACETRA_EXCHANGE_CA_FILE"));
        if (!db.open())
            qWarning("The test's own exchange connection failed: %s", qPrintable(db.lastError().text()));
    }
    return db;
}

} // namespace

QVariantList ExchangeServer::column(const QString &sql)
{
    QVariantList values;
    QSqlQuery q(checkConnection());
    if (!q.exec(sql))
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    while (q.next())
        values << q.value(0);
    return values;
}

bool ExchangeServer::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(checkConnection());
    q.prepare(sql);
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (q.exec())
        return true;
    qWarning("%s: %s", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
    return false;
}

QVariant ExchangeServer::value(const QString &sql)
{
    // value(0) on an empty list gives an invalid QVariant, so no rows and a failed query look
    // alike here.
    return column(sql).value(0);
}

QSize ExchangeServer::jpegSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "JPG");
    // The reader opens the buffer itself and takes the size without a full decode; unreadable
    // bytes give an invalid QSize.
    return reader.canRead() ? reader.size() : QSize();
}

QString writePicture(const QTemporaryDir &dir, const QString &name, const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    const QString path = dir.filePath(name);
    // The format is fixed here, so the extension in the name does not matter.
    picture.save(path, "JPG");
    return path;
}
