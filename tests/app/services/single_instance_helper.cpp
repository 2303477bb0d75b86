// One instance of the guarded program, driven by tst_single_instance.
//   single_instance_helper <key> serve          first instance: prints each message, quits after the first
//   single_instance_helper <key> send <hex>     sends the UTF-8 bytes given in hex
// It prints "running" or "first", and in serve mode "ready" once listening.
#include "app/SingleApplication.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 3)
        return 2;
    const QString key = QString::fromLocal8Bit(argv[1]);
    const QByteArray mode = argv[2];
    const QByteArray hex = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    SingleApplication app(argc, argv, key);
    std::printf("%s\n", app.isRunning() ? "running" : "first");

    if (mode == "send") {
        const bool sent = app.sendMessage(QString::fromUtf8(QByteArray::fromHex(hex)));
        std::printf("sent:%d\n", sent ? 1 : 0);
        return 0;
    }
    std::printf("selfsend:%d\n", app.sendMessage(QStringLiteral("x")) ? 1 : 0);
    QObject::connect(&app, &SingleApplication::messageAvailable, [&app](const QString &message) {
        std::printf("message:%s\n", message.toUtf8().toHex().constData());
        std::fflush(stdout);
        app.quit();
    });
    QTimer::singleShot(15000, &app, &QCoreApplication::quit);
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
