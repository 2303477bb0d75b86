/*
 * Gathers the exchange's connection values and judges whether they can be used. load() reports no
 * error itself: it takes over what it finds, bad values included, so a caller asks problem()
 * before connecting. That method lists all missing values at once, and only then looks at the port
 * and the certificate file.
 */
#include "exchange/VXExchangeSettings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace {

QString setting(const QSettings &settings, const char *key)
{
    const QByteArray variable = QByteArray("FACETRA_") + key;
    // A variable that is set but empty still wins over the stored value.
    if (qEnvironmentVariableIsSet(variable.constData()))
        return qEnvironmentVariable(variable.constData());
    return settings.value(QLatin1String(key)).toString();
}

} // namespace

VXExchangeSettings VXExchangeSettings::load()
{
    // The default constructor finds the store by the application's organization and name, so both
    // must be set before load() runs.
    const QSettings settings;
    VXExchangeSettings s;
    s.host = setting(settings, "EXCHANGE_HOST");
    const QString port = setting(settings, "EXCHANGE_PORT");
    bool ok = false;
    // "abc" ends as -1 and "70000" stays 70000; the range check in problem() turns both away.
    const int number = port.toInt(&ok);
    // An unreadable port is reported by problem(), not replaced by the default.
    s.port = port.isEmpty() ? 3306 : (ok ? number : -1);
    s.database = setting(settings, "EXCHANGE_DATABASE");
    s.user = setting(settings, "EXCHANGE_USER");
    s.password = setting(settings, "EXCHANGE_PASSWORD");
    s.caFile = setting(settings, "EXCHANGE_CA_FILE");
    return s;
}

QString VXExchangeSettings::problem() const
{
    QStringList missing;
    if (host.isEmpty())
        missing << QStringLiteral("server address");
    if (database.isEmpty())
        missing << QStringLiteral("database name");
    if (user.isEmpty())
        missing << QStringLiteral("account name");
    if (password.isEmpty())
        missing << QStringLiteral("password");
    if (caFile.isEmpty())
        missing << QStringLiteral("CA certificate file");
    if (!missing.isEmpty())
        return QStringLiteral("The exchange settings lack: %1").arg(missing.join(QStringLiteral(", ")));
    if (port < 1 || port > 65535)
        return QStringLiteral("The exchange port is not a port number");
    if (!QFileInfo(caFile).isReadable())
        return QStringLiteral("The exchange CA file %1 cannot be read").arg(caFile);
    return QString();
}
