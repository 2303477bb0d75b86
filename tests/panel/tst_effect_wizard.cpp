// The create-effect dialog: its fields, its keys, and the module running it.
#include "ModalSteps.h"

#include "panel/VXFilterUI.h"
#include "panel/VxEffectWizard.h"

#include "engine/VXFiltersAndEffectsModule.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class EffectWizardTest : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void fieldsHoldThirtyCharacters();
    void keys_data();
    void keys();
    void moduleRunsItModally();
};

void EffectWizardTest::layout()
{
    VxEffectWizard wizard;
    QCOMPARE(wizard.windowTitle(), QStringLiteral("Create Effect"));
    QVERIFY(wizard.isModal());
    QVERIFY(!(wizard.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(wizard.size(), QSize(410, 320));
    QStringList labels;
    for (QLabel *label : wizard.findChildren<QLabel *>()) {
        labels << label->text();
        QVERIFY(qobject_cast<QLineEdit *>(label->buddy()));
    }
    QCOMPARE(labels, QStringList({"Effect Name:", "Created By:"}));
    QDialogButtonBox *buttons = wizard.findChild<QDialogButtonBox *>();
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void EffectWizardTest::fieldsHoldThirtyCharacters()
{
    VxEffectWizard wizard;
    wizard.show();
    for (QLineEdit *field : wizard.findChildren<QLineEdit *>()) {
        QCOMPARE(field->width(), 310);
        QTest::keyClicks(field, QStringLiteral("abcdefghijklmnopqrstuvwxyz01234"));
        QCOMPARE(field->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"));
    }
}

void EffectWizardTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("Return accepts") << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("Escape rejects") << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void EffectWizardTest::keys()
{
    QFETCH(int, key);
    QFETCH(int, result);
    VxEffectWizard wizard;
    QTimer::singleShot(100, &wizard, [&] {
        QTest::keyClicks(wizard.focusWidget(), QStringLiteral("Sketchy"));
        QTest::keyClick(wizard.focusWidget(), Qt::Key(key));
    });
    // Never hang: a dialog still open after five seconds is rejected.
    QTimer::singleShot(5000, &wizard, [&] { wizard.done(-1); });
    QCOMPARE(wizard.exec(), result);
}

void EffectWizardTest::moduleRunsItModally()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    VXFiltersAndEffectsModule module(nullptr, empty.path(), empty.path(), empty.path(), empty.path(), nullptr);
    VXFilterUI::attachTo(&module);
    ModalSteps steps;
    module.execEffectWizard();
    QCOMPARE(steps.seen, QStringList{QStringLiteral("VxEffectWizard")});
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(EffectWizardTest)
#include "tst_effect_wizard.moc"
