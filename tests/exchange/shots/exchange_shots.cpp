// Runs the local authoring questions through the program's own dialogs in its
// style, saves a picture of every dialog and answers it, for a visual check.
//   facetra-exchange-shots <output folder>
#include "app/VxStartup.h"
#include "presetdb/VXDBModule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    VxStartup::initResources();
    VxStartup::setIdentity(app);
    QFile sheet(QStringLiteral(":/qss/vxstylesheet_mac.qss"));
    app.setStyleSheet(VxStartup::readStyleSheet(sheet));
    QFile font(QStringLiteral(":/fonts/OpenSans-Semibold.ttf"));
    QApplication::setFont(VxStartup::readApplicationFont(font, VxStartup::DefaultFontSize));
    // No exchange: the built-in names are offered.
    qputenv("FACETRA_EXCHANGE_HOST", "");

    QTemporaryDir work;
    const QString picture = work.filePath(QStringLiteral("picture.jpg"));
    QImage(600, 400, QImage::Format_RGB32).save(picture);
    const QString effect = work.filePath(QStringLiteral("effect.vxp"));
    QFile(effect).open(QIODevice::WriteOnly);

    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QStringList texts = {QStringLiteral("Painter's Dusk"), QStringLiteral("Evening light, warmer"),
                               QStringLiteral("dusk warm")};
    int shot = 0;
    int text = 0;
    int file = 0;
    QWidget *last = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == last)
            return;
        last = modal;
        QTimer::singleShot(300, modal, [&, modal] {
            const QString path = out.filePath(QStringLiteral("exchange-dialog-%1.png").arg(++shot, 2, 10, QLatin1Char('0')));
            std::printf("%s %s\n", modal->grab().save(path) ? "wrote" : "failed", qPrintable(path));
            if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                if (input->comboBoxItems().isEmpty())
                    input->setTextValue(texts.value(text++));
                input->accept();
            } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
                files->selectFile(file++ == 0 ? effect : picture);
                static_cast<QDialog *>(files)->accept();
            } else {
                modal->close();
            }
        });
    });
    poll.start(50);
    VXDBModule module(QStringLiteral("Orvane Facetra"), work.filePath(QStringLiteral("Presets/")));
    QString err;
    module.addNewEffectLocalDB(err);
    return shot == 10 ? 0 : 1;
}
