// Renders the curves editor over a photograph's histogram in its three modes,
// the curves panel with all its controls, and the create-effect dialog, into
// PNG files for a visual check, with the program's style sheet.
//   facetra-curves-shots <output folder> [photograph]
#include "app/VxStartup.h"
#include "app/VxStyleSheet.h"
#include "panel/VXColorTransformWidget.h"
#include "panel/VXFilterCurveWidget.h"
#include "panel/VxEffectWizard.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Sets up the curve widgets and the dialog with fixed curves and texts and saves a picture of
// each. shoot shows a widget and waits 300 ms with the event loop running, so that layout and
// painting are done before the grab. radio lets main switch modes by clicking a button found by
// its label, as a user would, and titled puts a heading over a widget. main takes the three modes
// side by side first, then each one alone, then the full panel and the dialog; it returns 1 if a
// file could not be saved.
bool shoot(QWidget *widget, const QString &path)
{
    widget->show();
    QTest::qWait(300);
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "failed", qPrintable(path));
    return ok;
}

// The label must match exactly, and no match gives null. main clicks the result directly, so its
// texts have to follow the labels of the widgets.
QRadioButton *radio(QWidget *widget, const QString &text)
{
    for (QRadioButton *button : widget->findChildren<QRadioButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The box has no parent until a layout takes it in. The stretch below the content keeps it at the
// top when a neighbour in the row is taller.
QWidget *titled(const QString &title, QWidget *content)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(new QLabel(title), 0, Qt::AlignHCenter);
    layout->addWidget(content);
    layout->addStretch();
    return box;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [photograph]\n", argv[0]);
        return 2;
    }
    QFile sheet(QStringLiteral(":/qss/vxstylesheet_mac.qss"));
    app.setStyleSheet(VxStyleSheet::read(sheet));
    const QString photoPath = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                       : QStringLiteral(FACETRA_TEST_DATA "/leuvenA.jpg");
    QImage photo(photoPath);
    if (photo.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(photoPath));
        return 1;
    }
    // The panel keeps a 100-pixel-wide copy of the preview for its histogram.
    const QImage preview = photo.scaledToWidth(100, Qt::FastTransformation);
    // Darkens the shadows (64 to 44), lightens the highlights (192 to 214) and keeps the middle
    // and both ends, so the bend is easy to see.
    const QPolygon sCurve(QVector<QPoint>{{0, 0}, {64, 44}, {128, 128}, {192, 214}, {255, 255}});

    auto *single = new VXFilterCurveWidget(nullptr, VXFilterCurveSingle);
    single->setImage(&preview);
    single->setControlPoints(sCurve);

    auto *three = new VXFilterCurveWidget(nullptr, VXFilterCurveThreeChannels);
    three->setImage(&preview);
    three->setControlPoints(QPolygon(QVector<QPoint>{{0, 20}, {128, 150}, {255, 255}}));
    // Green and blue get curves that differ from each other and from the one set above without a
    // channel, so a mix-up of channels shows in the picture.
    three->curvesPanel()->setControlPoints(QPolygon(QVector<QPoint>{{0, 0}, {100, 70}, {255, 240}}), VXGreenChannel);
    three->curvesPanel()->setControlPoints(QPolygon(QVector<QPoint>{{0, 0}, {160, 120}, {255, 255}}), VXBlueChannel);
    radio(three, QStringLiteral("Green"))->click();

    auto *histogram = new VXFilterCurveWidget(nullptr, VXFilterCurveHistogramOnly);
    // Points before image, the reverse of the two widgets above, so both orders get drawn.
    histogram->setControlPoints(sCurve);
    histogram->setImage(&preview);

    QWidget strip;
    auto *row = new QHBoxLayout(&strip);
    // Through the boxes and the layout the strip becomes the owner of the three widgets, so none
    // of them is deleted by hand.
    row->addWidget(titled(QStringLiteral("Single curve"), single));
    row->addWidget(titled(QStringLiteral("Three channels"), three));
    row->addWidget(titled(QStringLiteral("Histogram only"), histogram));

    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = shoot(&strip, out.filePath(QStringLiteral("panel-curves-modes.png")));
    // The widget still sits in the strip, but a grab takes only the widget it is called on and its
    // children.
    ok = shoot(single, out.filePath(QStringLiteral("panel-curves-single.png"))) && ok;
    ok = shoot(three, out.filePath(QStringLiteral("panel-curves-three-channels.png"))) && ok;
    ok = shoot(histogram, out.filePath(QStringLiteral("panel-curves-histogram-only.png"))) && ok;

    // Every control of the curves panel, on the value channel in freehand
    // mode with the logarithmic histogram.
    VXColorTransformWidget full(1.0f, nullptr, true, true, true, false, false);
    full.colorTransformation()->createHistogramFromImage(&preview);
    // A fresh channel list shows "Value" while the surface edits red: pick it.
    full.findChild<QComboBox *>()->setCurrentText(QStringLiteral("Red"));
    // Choosing the entry that is already shown would send no change signal; the step over Red
    // makes this choice a real change.
    full.findChild<QComboBox *>()->setCurrentText(QStringLiteral("Value"));
    radio(&full, QStringLiteral("Logarithmic"))->click();
    full.setControlPoints(sCurve, VXValueChannel);
    radio(&full, QStringLiteral("Freehand"))->click();
    full.update();
    ok = shoot(&full, out.filePath(QStringLiteral("panel-curves-all-controls.png"))) && ok;

    VxEffectWizard wizard;
    const QList<QLineEdit *> fields = wizard.findChildren<QLineEdit *>();
    // Texts are filled in only when there are exactly two fields; otherwise the indexes could miss
    // and the dialog is shot as it opens.
    if (fields.size() == 2) {
        fields[0]->setText(QStringLiteral("Soft Charcoal"));
        fields[1]->setText(QStringLiteral("A. Painter"));
    }
    ok = shoot(&wizard, out.filePath(QStringLiteral("panel-create-effect.png"))) && ok;
    return ok ? 0 : 1;
}
