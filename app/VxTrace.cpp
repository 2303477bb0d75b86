/*
 * Collects labelled lines in a memory buffer and shows errors to the user. Both put overloads go
 * through append, which writes only while the buffer is open. reportError records the error, then
 * offers to dump the trace or to search the knowledge base. A successful dump closes the buffer,
 * which ends recording for that object.
 */
#include "app/VxTrace.h"

#include "app/VxMessageIcon.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QUrlQuery>

#include <cstdio>

VxTrace *gVxTrace_p = nullptr;

namespace {
const char *const kSupportSiteKey = "SUPPORT_SITE";
const char *const kSupportSiteDefault = "https://support.orvaneworks.com";
// Shared by the whole process, not kept per trace, so it can be set before a trace exists.
bool gReportBoxes = true;
}

void VxTrace::setReportBoxes(bool on)
{
    gReportBoxes = on;
}

bool VxTrace::reportBoxes()
{
    return gReportBoxes;
}

bool VxTrace::displayAvailable()
{
    // With no application object, or one without a GUI, there is no platform name to ask for, so
    // this test comes first.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

VxTrace::VxTrace()
    : m_buffer(new QBuffer)
{
    // append and contents both treat a closed buffer as the end of the trace, so it has to be
    // opened here.
    m_buffer->open(QIODevice::ReadWrite);
}

VxTrace::~VxTrace()
{
    delete m_buffer;
}

void VxTrace::append(const char *label, const QByteArray &value)
{
    if (!m_buffer->isOpen())
        return;
    // A null label becomes an empty one, and the line then starts with the separator.
    QByteArray line(label ? label : "");
    line += " - ";
    line += value;
    line += '\n';
    m_buffer->write(line);
}

void VxTrace::put(const char *label, const QVariant &value)
{
    append(label, value.toByteArray());
}

void VxTrace::put(const char *label, void *pointer)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    append(label, QByteArray(text));
}

QByteArray VxTrace::contents() const
{
    return m_buffer->isOpen() ? m_buffer->data() : QByteArray();
}

bool VxTrace::saveToFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "Could not open %s for writing: %s\n", fileName.toLocal8Bit().constData(),
                     file.errorString().toLocal8Bit().constData());
        return false;
    }
    // Writing has left the position at the end, and without this step readAll would return
    // nothing.
    m_buffer->seek(0);
    file.write(m_buffer->readAll());
    // Reached only when the file could be opened. After a failed open the buffer stays open and
    // the trace goes on.
    m_buffer->close();
    file.close();
    return true;
}

QString VxTrace::errorMainText(int code, const QString &text)
{
    // Code 2000 with the text "Proc Engine Not Found" gives "Proc Engine Not Found - Error Code:
    // 2000".
    const QString codeLine = QStringLiteral("Error Code: %1").arg(code);
    return text.isEmpty() ? codeLine : text + QStringLiteral(" - ") + codeLine;
}

QUrl VxTrace::knowledgeBaseUrl(const QString &mainText)
{
    const QString site = QSettings().value(QLatin1String(kSupportSiteKey), QLatin1String(kSupportSiteDefault)).toString();
    // Tolerant mode accepts the spaces in the main text and encodes them.
    return QUrl(site + QStringLiteral("/support/kb/index.php?View=search&s=1&q=%1&sb=Go").arg(mainText),
                QUrl::TolerantMode);
}

QString VxTrace::defaultDumpPath()
{
    const QChar separator = QDir::separator();
    return QDir::homePath() + separator + QStringLiteral("Desktop") + separator + QStringLiteral("vxtrace.txt");
}

void VxTrace::reportError(int code, const QString &text, const QString &detail)
{
    // This branch returns before any widget is created, so it also works where no box can be
    // shown.
    if (!gReportBoxes) {
        const QString mainText = errorMainText(code, text);
        put("Error", mainText);
        std::fprintf(stderr, "Orvane Facetra 4: %s%s%s\n", qPrintable(mainText), detail.isEmpty() ? "" : ": ",
                     qPrintable(detail));
        return;
    }
    QMessageBox box;
    box.setIconPixmap(VxMessageIcon::pixmap());
    const QString mainText = errorMainText(code, text);
    box.setText(mainText);
    // Recorded before the box opens, so that a dump made from the box contains this error.
    put("Error", mainText);
    box.setTextFormat(Qt::PlainText);
    // The detail is escaped so that markup characters in it appear as plain characters, while the
    // paragraph markup added here still takes effect.
    box.setInformativeText(detail.toHtmlEscaped() + QStringLiteral("<p>")
                           + QCoreApplication::translate(
                               "VxTrace",
                               "The plug-in has encounterred an error, and it will terminate. \n<p>Please contact our "
                               "techincal support with the dumped trace file, or \nSearch Orvane Knowledge Base for "
                               "possible solution."));
    QPushButton *dump = box.addButton(QCoreApplication::translate("VxTrace", "Dump Trace"), QMessageBox::ActionRole);
    QPushButton *search =
        box.addButton(QCoreApplication::translate("VxTrace", "Search Knowledge Base"), QMessageBox::ActionRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(dump);
    box.exec();

    // Cancelling or closing the box matches neither button, and the call simply returns.
    if (box.clickedButton() == dump) {
        const QString name = QFileDialog::getSaveFileName(nullptr, QCoreApplication::translate("VxTrace", "Save File"),
                                                          defaultDumpPath());
        // A cancelled file dialog gives an empty name. Opening that fails, so the trace stays in
        // memory and keeps recording.
        saveToFile(name);
    } else if (box.clickedButton() == search) {
        QDesktopServices::openUrl(knowledgeBaseUrl(mainText));
    }
}
