// Runs the local authoring questions through the program's own dialogs in its
// style, saves a picture of every dialog and answers it, for a visual check.
//   facetra-exchange-shots <output folder>
#include "ShotLook.h"
#include "exchange/VXExchangePrompter.h"
#include "presetdb/VXDBModule.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// The program's dialogs, but a file question is shown as the program shows it
// and answered with the given file without a person.
class ShownDialogs : public VXExchangeDialogs {
public:
    ShownDialogs(QString effect, QString picture) : m_effect(std::move(effect)), m_picture(std::move(picture)) {}
    bool askOpenFile(const QString &caption, const QString &folder, const QString &filter, QString *path) override
    {
        QFileDialog dialog(nullptr, caption, folder, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setWindowModality(Qt::ApplicationModal);
        QTimer::singleShot(600, &dialog, &QWidget::close);
        dialog.exec();
        *path = m_files++ == 0 ? m_effect : m_picture;
        return true;
    }

private:
    QString m_effect;
    QString m_picture;
    int m_files = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    ShotLook::apply(app, ShotLook::ProgramIdentity);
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
    // A guarded pointer: the next dialog may be made where the last one was.
    QPointer<QWidget> last;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == last.data())
            return;
        last = modal;
        QTimer::singleShot(300, modal, [&, modal] {
            const QString path = out.filePath(QStringLiteral("exchange-dialog-%1.png").arg(++shot, 2, 10, QLatin1Char('0')));
            std::printf("%s %s (%s)\n", modal->grab().save(path) ? "wrote" : "failed", qPrintable(path),
                        modal->metaObject()->className());
            std::fflush(stdout);
            if (auto *input = qobject_cast<QInputDialog *>(modal)) {
                if (input->comboBoxItems().isEmpty())
                    input->setTextValue(texts.value(text++));
                input->accept();
            } else if (!qobject_cast<QFileDialog *>(modal)) {
                modal->close();
            }
        });
    });
    poll.start(50);
    VXDBModule module(QStringLiteral("Orvane Facetra"), work.filePath(QStringLiteral("Presets/")));
    ShownDialogs dialogs(effect, picture);
    module.setExchangePrompter(&dialogs);
    QString err;
    module.addNewEffectLocalDB(err);
    return shot == 10 ? 0 : 1;
}
