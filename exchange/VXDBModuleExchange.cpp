// The exchange connection, its check, and the category and genre names.
#include "exchange/VXExchangeSettings.h"
#include "exchange/VXExchangeSqlDriver.h"
#include "exchange/VXExchangeTypes.h"
#include "presetdb/VXDBModule.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// The built-in names stand in for an empty table; a failed statement gives
// no names and its reason.
QStringList namesOf(const QString &sql, const QStringList &builtIn, QString &err)
{
    // err is written only when the statement fails, so an empty list together with a text in err
    // means failure, while an empty table gives the built-in names and leaves err as it was.
    QStringList names;
    QSqlQuery q;
    if (!q.exec(sql)) {
        err = q.lastError().text();
        return names;
    }
    while (q.next())
        names << q.value(0).toString();
    return names.isEmpty() ? builtIn : names;
}

} // namespace

// Stands in for the table's names when the exchange cannot be opened or the table has no rows. The
// order here is the order shown, whereas names read from the table come sorted.
QStringList VXExchangeNames::builtInCategories()
{
    return {QStringLiteral("Black & White"),        QStringLiteral("Stylized / Painterly Looks"),
            QStringLiteral("HDR"),                  QStringLiteral("Historical Process Simulation"),
            QStringLiteral("Film / Vintage Looks"), QStringLiteral("Toned"),
            QStringLiteral("Vibrant"),              QStringLiteral("Slight / Subtle Looks")};
}

QStringList VXExchangeNames::builtInGenres()
{
    return {QStringLiteral("Landscape"), QStringLiteral("Architecture"),  QStringLiteral("Portrait"),
            QStringLiteral("Wedding"),   QStringLiteral("Macro"),         QStringLiteral("Wild Life"),
            QStringLiteral("Nature"),    QStringLiteral("Interiors"),     QStringLiteral("Sports/Action"),
            QStringLiteral("Fashion"),   QStringLiteral("Travel"),        QStringLiteral("Street"),
            QStringLiteral("Night"),     QStringLiteral("Infrared"),      QStringLiteral("Fine Art"),
            QStringLiteral("Photo Journalism")};
}

// Replaces the default connection with one made from freshly loaded settings. When the settings
// have a problem, the old connection is already gone and no new one is registered.
int VXDBModule::openExchangeDB(QString &err)
{
    const QString name = QLatin1String(QSqlDatabase::defaultConnection);
    if (QSqlDatabase::contains(name)) {
        // The temporary handle from database() dies at the end of this statement, so no handle is
        // left when removeDatabase runs; Qt warns about a connection still in use otherwise.
        // Passing false keeps the lookup from opening it.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    const VXExchangeSettings settings = VXExchangeSettings::load();
    const QString problem = settings.problem();
    if (!problem.isEmpty()) {
        err = problem;
        return ExchangeOpenFailed;
    }
    // No name is given, so this becomes the default connection that every QSqlQuery without an
    // explicit database uses. Qt takes ownership of the driver.
    QSqlDatabase db = QSqlDatabase::addDatabase(new VXExchangeSqlDriver(settings.caFile));
    db.setHostName(settings.host);
    db.setPort(settings.port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    // A failed open leaves the connection registered but closed; checkExchange sees that and
    // starts over on the next call.
    if (!db.open()) {
        err = db.lastError().text();
        return ExchangeOpenFailed;
    }
    return ExchangeOpened;
}

// Gives ExchangeNothingDone for a connection already open, ExchangeOpened for one made now and
// ExchangeOpenFailed otherwise, so callers test for the failure value alone.
int VXDBModule::checkExchange(QString &err)
{
    const QString name = QLatin1String(QSqlDatabase::defaultConnection);
    // Opened here, never reopened by Qt on access: that would keep settings
    // that may have changed. A connection that dropped counts as closed.
    if (QSqlDatabase::contains(name) && QSqlDatabase::database(name, false).isOpen())
        return ExchangeNothingDone;
    return openExchangeDB(err);
}

// Without a connection the built-in names are returned and err still holds the reason, so a text
// in err does not mean that the list is empty.
QStringList VXDBModule::getCategories(QString &err)
{
    if (checkExchange(err) == ExchangeOpenFailed)
        return VXExchangeNames::builtInCategories();
    return namesOf(QStringLiteral("SELECT catName FROM categories_t ORDER BY catName ASC"),
                   VXExchangeNames::builtInCategories(), err);
}

QStringList VXDBModule::getGenres(QString &err)
{
    if (checkExchange(err) == ExchangeOpenFailed)
        return VXExchangeNames::builtInGenres();
    return namesOf(QStringLiteral("SELECT genreName FROM genres_t ORDER BY genreName ASC"),
                   VXExchangeNames::builtInGenres(), err);
}
