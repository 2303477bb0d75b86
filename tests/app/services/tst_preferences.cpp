/*
 * Checks that the preferences dialog shows what QSettings holds, writes its values on OK and
 * leaves the store alone on Cancel. The tests and the dialog meet only in the application's
 * default QSettings store, so values are stored before a dialog is built and read back after it is
 * confirmed or cancelled. The store is emptied before each test and each data row. Controls are
 * found by object name or button role.
 */
#include "app/VxPreferencesDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Object names of the check boxes, in the same order as the "ticked" lists in the data rows; a
// change here must be made there too.
const QStringList kBoxes = {QStringLiteral("interactiveSliders"), QStringLiteral("enableTooltips"),
                            QStringLiteral("enableAutoUpdate"), QStringLiteral("showPresetPreviews"),
                            QStringLiteral("autoHidePreview")};

// Copies the whole store into a map, so that a comparison also notices keys that were added or
// removed.
QVariantMap storedKeys()
{
    QVariantMap keys;
    const QSettings settings;
    for (const QString &key : settings.allKeys())
        keys.insert(key, settings.value(key));
    return keys;
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // QSettings objects built without arguments choose their store by these two names, so they
        // must be set before init() clears it for the first time.
        QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_preferences"));
    }
    void init() { QSettings().clear(); }

    // What the dialog shows for what is stored, and what OK writes back untouched.
    void openAndConfirm_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<int>("thumbs");
        QTest::addColumn<QVariantMap>("written");

        // With nothing stored, OK still writes all six keys. The two ENABLE_ switches for tooltips
        // and updates are written as 1, the other boxes as true or false.
        QTest::newRow("defaults") << QVariantMap() << QList<bool>{false, true, true, true, true} << 4
                                  << QVariantMap{{QStringLiteral("ENABLE_TOOLTIP"), 1},
                                                 {QStringLiteral("ENABLE_AUTOUPD"), 1},
                                                 {QStringLiteral("ENABLE_INTERACTIVE_SLIDERS"), false},
                                                 {QStringLiteral("SHOW_PRESET_PREVIEWS"), true},
                                                 {QStringLiteral("AUTO_HIDE_PREVIEW"), true},
                                                 {QStringLiteral("THUMBS_IN_A_ROW"), 4}};
        // OK normalises what it read: the stored 2 comes back as 0 and the 9 as 5, even though
        // nothing was touched.
        QTest::newRow("tooltip 2 reads clear, thumbs 9 clamps to 5")
            << QVariantMap{{QStringLiteral("ENABLE_TOOLTIP"), 2},
                           {QStringLiteral("ENABLE_AUTOUPD"), 0},
                           {QStringLiteral("ENABLE_INTERACTIVE_SLIDERS"), true},
                           {QStringLiteral("SHOW_PRESET_PREVIEWS"), false},
                           {QStringLiteral("AUTO_HIDE_PREVIEW"), false},
                           {QStringLiteral("THUMBS_IN_A_ROW"), 9}}
            << QList<bool>{true, false, false, false, false} << 5
            << QVariantMap{{QStringLiteral("ENABLE_TOOLTIP"), 0},
                           {QStringLiteral("ENABLE_AUTOUPD"), 0},
                           {QStringLiteral("ENABLE_INTERACTIVE_SLIDERS"), true},
                           {QStringLiteral("SHOW_PRESET_PREVIEWS"), false},
                           {QStringLiteral("AUTO_HIDE_PREVIEW"), false},
                           {QStringLiteral("THUMBS_IN_A_ROW"), 5}};
        // A stored 1 is raised to 2, the lower end of the range. Only this key is listed as
        // written, as the check below goes through the listed keys and ignores others.
        QTest::newRow("thumbs below range") << QVariantMap{{QStringLiteral("THUMBS_IN_A_ROW"), 1}}
                                            << QList<bool>{false, true, true, true, true} << 2
                                            << QVariantMap{{QStringLiteral("THUMBS_IN_A_ROW"), 2}};
    }
    void openAndConfirm()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QList<bool>, ticked);
        QFETCH(int, thumbs);
        QFETCH(QVariantMap, written);
        {
            // The values have to be in the store before the dialog below is built, as it is
            // checked without any further loading.
            QSettings settings;
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                settings.setValue(it.key(), it.value());
        }
        VxPreferencesDialog dialog;
        for (int i = 0; i < kBoxes.size(); ++i) {
            auto *box = dialog.findChild<QCheckBox *>(kBoxes.at(i));
            QVERIFY(box);
            QVERIFY2(box->isChecked() == ticked.at(i), qPrintable(kBoxes.at(i)));
        }
        QCOMPARE(dialog.findChild<QSpinBox *>(QStringLiteral("thumbsInRow"))->value(), thumbs);

        // Goes through the real button, so the connection from the button box is tested as well;
        // okWritesWhatTheUserChose() calls okClicked() directly.
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QSettings settings;
        // Compared as text, because a settings file may hand back strings in place of numbers. The
        // form still counts: 1 gives "1" but true gives "true".
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            QVERIFY2(settings.value(it.key()).toString() == it.value().toString(), qPrintable(it.key()));
    }

    void okWritesWhatTheUserChose()
    {
        VxPreferencesDialog dialog;
        // The store is empty, so the boxes start as clear, ticked, ticked, ticked, ticked, and
        // toggling turns each into the opposite of its default.
        for (const QString &name : kBoxes)
            dialog.findChild<QCheckBox *>(name)->toggle();
        // 3 lies inside the range of 2 to 5 and differs from the default 4, so neither clamping
        // nor a default can produce it.
        dialog.findChild<QSpinBox *>(QStringLiteral("thumbsInRow"))->setValue(3);
        dialog.okClicked();
        const QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("ENABLE_INTERACTIVE_SLIDERS")).toBool(), true);
        QCOMPARE(settings.value(QStringLiteral("ENABLE_TOOLTIP")).toInt(), 0);
        QCOMPARE(settings.value(QStringLiteral("ENABLE_AUTOUPD")).toInt(), 0);
        QCOMPARE(settings.value(QStringLiteral("SHOW_PRESET_PREVIEWS")).toBool(), false);
        QCOMPARE(settings.value(QStringLiteral("AUTO_HIDE_PREVIEW")).toBool(), false);
        QCOMPARE(settings.value(QStringLiteral("THUMBS_IN_A_ROW")).toInt(), 3);
    }

    void cancelLeavesEveryKey()
    {
        // OK would rewrite these two values as 0 and 5, so a write on Cancel would show even
        // without the changes made below.
        QSettings().setValue(QStringLiteral("ENABLE_TOOLTIP"), 2);
        QSettings().setValue(QStringLiteral("THUMBS_IN_A_ROW"), 9);
        const QVariantMap before = storedKeys();
        VxPreferencesDialog dialog;
        for (const QString &name : kBoxes)
            dialog.findChild<QCheckBox *>(name)->toggle();
        dialog.findChild<QSpinBox *>(QStringLiteral("thumbsInRow"))->setValue(3);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Comparing whole maps also catches a key that Cancel would have added.
        QCOMPARE(storedKeys(), before);
    }

    void titleBarHasNoCloseButton()
    {
        VxPreferencesDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
        QVERIFY(dialog.isModal());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(dialog.windowFlags() & Qt::CustomizeWindowHint);
    }
};

// Creates a full QApplication, which the dialog needs as a widget.
QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
