#pragma once

#include <QString>

// Where the exchange client connects and how it proves the server is the
// right one. Nothing is built in: each value comes from the settings store
// ("EXCHANGE_HOST", "EXCHANGE_PORT", "EXCHANGE_DATABASE", "EXCHANGE_USER",
// "EXCHANGE_PASSWORD", "EXCHANGE_CA_FILE"), and an environment variable of the
// same name with "FACETRA_" in front overrides it.
struct VXExchangeSettings {
    QString host;
    int port = 3306;
    QString database;
    QString user;
    QString password;
    // The CA certificate (PEM) the server's certificate must chain to.
    QString caFile;

    static VXExchangeSettings load();
    // Why these settings cannot be used, or empty when they can. Never
    // mentions the password's value.
    QString problem() const;
};
