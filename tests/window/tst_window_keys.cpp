// The window's keys on a real photograph: its own keys wherever the focus is
// in the window, and keys typed while a run pumps events.
#include "WindowFixture.h"
#include "image/MyImageData.h"
#include "window/VxMainWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestWindowKeys : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowKeysActWhereverTheFocusIs_data();
    void windowKeysActWhereverTheFocusIs();
    void keysTypedDuringARunArrive_data();
    void keysTypedDuringARunArrive();
    void escapeClosesOnlyTheDropDown_data();
    void escapeClosesOnlyTheDropDown();

private:
    std::unique_ptr<VxMainWindow> showPhoto();
    QTemporaryDir m_dir;
    std::unique_ptr<HostPlanes> m_planes;
    std::unique_ptr<WindowTestScope> m_scope;
};

namespace {

// The first shown widget of the class in the window, such as a drop-down of the panel.
template <typename T>
T *shown(QWidget *window)
{
    for (T *widget : window->findChildren<T *>()) {
        if (widget->isVisible() && widget->isEnabled())
            return widget;
    }
    return nullptr;
}

QWidget *focusTarget(VxMainWindow *window, const QString &kind)
{
    if (kind == QLatin1String("drop-down"))
        return shown<QComboBox>(window);
    if (kind == QLatin1String("slider"))
        return shown<QSlider>(window);
    return window;
}

// The shown drop-down of the window that offers this entry.
QComboBox *dropDownWith(QWidget *window, const QString &entry)
{
    for (QComboBox *box : window->findChildren<QComboBox *>()) {
        if (box->isVisible() && box->findText(entry) >= 0)
            return box;
    }
    return nullptr;
}

bool settle(VxMainWindow *window)
{
    return QTest::qWaitFor([window] { return !window->imageData()->isBusy(); }, 20000);
}

} // namespace

void TestWindowKeys::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane Works Tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_window_keys"));
    // A photograph large enough for a preview run to report progress a few times.
    const QImage photo(QStringLiteral(FACETRA_TEST_DATA "/leuvenA.jpg"));
    QVERIFY(!photo.isNull());
    const QString large = m_dir.filePath(QStringLiteral("leuven-large.png"));
    QVERIFY(photo.scaled(photo.size() * 3, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(large));
    m_planes = std::make_unique<HostPlanes>();
    QVERIFY(m_planes->load(large, false));
}

void TestWindowKeys::init()
{
    m_scope = std::make_unique<WindowTestScope>();
}

void TestWindowKeys::cleanup()
{
    m_scope.reset();
}

std::unique_ptr<VxMainWindow> TestWindowKeys::showPhoto()
{
    auto window = showHostWindow(*m_planes, QSize(1500, 1000));
    if (!window || !settle(window.get()))
        return nullptr;
    // As the program does: the window watches the whole application's events.
    qApp->installEventFilter(window.get());
    return window;
}

void TestWindowKeys::windowKeysActWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fitsAfter");
    for (const char *focus : {"window", "drop-down", "slider"}) {
        QTest::addRow("Ctrl+0 with the %s focused", focus) << focus << int(Qt::Key_0) << true;
        QTest::addRow("Ctrl+= with the %s focused", focus) << focus << int(Qt::Key_Equal) << false;
    }
}

void TestWindowKeys::windowKeysActWhereverTheFocusIs()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, fitsAfter);
    auto window = showPhoto();
    QVERIFY(window);
    const double fit = window->zoom();
    // Ctrl+0 starts at 100 %, Ctrl+= at the fit zoom.
    if (fitsAfter) {
        window->zoom100();
        QVERIFY(settle(window.get()));
        QVERIFY(qAbs(window->zoom() - fit) > 0.01);
    }
    QWidget *target = focusTarget(window.get(), focus);
    QVERIFY(target);
    QApplication::setActiveWindow(window.get());
    target->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), target, 5000);
    const QString choice = qobject_cast<QComboBox *>(target) ? static_cast<QComboBox *>(target)->currentText()
                                                             : QString();
    const int position = qobject_cast<QSlider *>(target) ? static_cast<QSlider *>(target)->value() : 0;
    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
    QVERIFY(settle(window.get()));
    if (fitsAfter)
        QVERIFY2(qAbs(window->zoom() - fit) < 0.001, qPrintable(QString::number(window->zoom())));
    else
        QVERIFY2(window->zoom() > fit + 0.01, qPrintable(QString::number(window->zoom())));
    // The key is the window's alone: the focused control is left as it was.
    if (auto *box = qobject_cast<QComboBox *>(target))
        QCOMPARE(box->currentText(), choice);
    if (auto *slider = qobject_cast<QSlider *>(target))
        QCOMPARE(slider->value(), position);
    qApp->removeEventFilter(window.get());
}

void TestWindowKeys::keysTypedDuringARunArrive_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("brushAfter");
    QTest::newRow("a word into a field of the window") << QStringLiteral("pencil") << QStringLiteral("field") << 100;
    QTest::newRow("the brush keys of the window") << QStringLiteral("]]][") << QStringLiteral("window") << 110;
}

void TestWindowKeys::keysTypedDuringARunArrive()
{
    QFETCH(QString, typed);
    QFETCH(QString, focus);
    QFETCH(int, brushAfter);
    auto window = showPhoto();
    QVERIFY(window);
    window->setBrushSize(100);
    auto *field = new QLineEdit(window.get());
    field->setGeometry(10, 10, 200, 24);
    field->show();
    QWidget *target = focus == QLatin1String("field") ? static_cast<QWidget *>(field) : window.get();
    QApplication::setActiveWindow(window.get());
    target->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), target, 5000);

    // The user types one key at a time, and only while a run is under way
    // (the timer fires inside the run's passes of the event loop).
    QString left = typed;
    QTimer typist;
    typist.setInterval(0);
    connect(&typist, &QTimer::timeout, [&] {
        if (left.isEmpty() || !window->imageData()->isBusy())
            return;
        QTest::keyClick(target, left.at(0).toLatin1());
        left.remove(0, 1);
    });
    typist.start();
    for (int run = 0; run < 100 && !left.isEmpty(); ++run) {
        window->callDoFilter();
        QVERIFY(settle(window.get()));
    }
    typist.stop();
    QVERIFY2(left.isEmpty(), qPrintable(left));
    QTRY_COMPARE_WITH_TIMEOUT(field->text(), focus == QLatin1String("field") ? typed : QString(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(window->brushSize(), brushAfter, 10000);
    qApp->removeEventFilter(window.get());
}

void TestWindowKeys::escapeClosesOnlyTheDropDown_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("the presets' view list") << QStringLiteral("Collection...");
    QTest::newRow("the Colorspace list") << QStringLiteral("YCbCr");
}

void TestWindowKeys::escapeClosesOnlyTheDropDown()
{
    QFETCH(QString, entry);
    auto window = showPhoto();
    QVERIFY(window);
    auto *cancel = window->findChild<QAbstractButton *>(QStringLiteral("cancelButton"));
    QVERIFY(cancel);
    QSignalSpy cancelled(cancel, &QAbstractButton::pressed);
    QComboBox *box = dropDownWith(window.get(), entry);
    QVERIFY(box);
    box->setFocus();
    box->showPopup();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 5000);
    QWidget *popup = QApplication::activePopupWidget();
    // The window stays the active one behind its drop-down, as on a desktop.
    QApplication::setActiveWindow(window.get());
    QCOMPARE(QApplication::activePopupWidget(), popup);
    QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, 5000);
    // The host run goes on: Esc was the drop-down's.
    QCOMPARE(cancelled.count(), 0);
    QVERIFY(window->isVisible());
    // With the drop-down closed, Esc is the window's again; during a run it
    // would stop the run, so the window is let finish what it was doing.
    QVERIFY(settle(window.get()));
    QTest::keyClick(box, Qt::Key_Escape);
    QTRY_COMPARE_WITH_TIMEOUT(cancelled.count(), 1, 10000);
    qApp->removeEventFilter(window.get());
}

QTEST_MAIN(TestWindowKeys)
#include "tst_window_keys.moc"
