// Shows the save-preset dialog as the program styles it, for a visual check:
// writes PNG files of the save and the edit dialog, or with --stay keeps the
// save dialog open (for a screen capture) until it is closed.
//   facetra-presets-shots <output folder> [--stay]
#include "ShotLook.h"
#include "presets/VxPresetCollections.h"
#include "presets/VxSavePresetDialog.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>

#include <cstdio>

namespace {

class ShownCollections : public VxPresetCollections {
public:
    QStringList collectionNames() const override
    {
        return {QStringLiteral("Detail Removal and Enhancement"), QStringLiteral("Facetra 3 Preset List"),
                QStringLiteral("Line and Ink"), QStringLiteral("Mirthel"), QStringLiteral("My Collection"),
                QStringLiteral("Painting"), QStringLiteral("Sketch")};
    }
    QString currentCollection() const override { return QStringLiteral("My Collection"); }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [--stay]\n", argv[0]);
        return 2;
    }
    ShotLook::apply(app, ShotLook::ProgramIdentity);

    ShownCollections collections;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    VxSavePresetDialog save(&collections);
    save.nameEdit()->setText(QStringLiteral("Night Ink"));
    save.authorEdit()->setText(QStringLiteral("Ann Lee"));
    save.descriptionEdit()->setPlainText(QStringLiteral("Dark lines over flat colour."));
    save.keywordsEdit()->setPlainText(QStringLiteral("ink, night"));
    if (argc > 2 && qstrcmp(argv[2], "--stay") == 0) {
        save.move(200, 150);
        return save.exec() == QDialog::Accepted ? 0 : 1;
    }
    bool ok = ShotLook::shoot(&save, out.filePath(QStringLiteral("presets-save-dialog.png")));
    VxSavePresetDialog edit(&collections);
    edit.setItemsToEdit(QStringLiteral("Night Ink"), QStringLiteral("Ann Lee"), QStringLiteral("Dark lines."),
                        QStringLiteral("ink"), QStringLiteral("My Collection"));
    ok = ShotLook::shoot(&edit, out.filePath(QStringLiteral("presets-edit-dialog.png"))) && ok;
    return ok ? 0 : 1;
}
