#pragma once

#include "app/piParam.h"

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QXmlStreamAttributes>

#include <memory>

class MyImageData;
class QGraphicsPixmapItem;
class QGraphicsView;
class QLabel;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QXmlStreamReader;

// The main window: shows the photograph, runs the effect and hands the result
// back, to the host through its planes or to the file it was opened from.
class VxMainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum EditorModes { StandAloneMode = 0, HostMode = 1, ExternalEditorMode = 2 };
    // Exchanged preset: group name -> parameter name -> value text.
    using PresetMap = QMap<QString, QMap<QString, QString>>;

    // Stand-alone: no image; refuses to run on its own after 1000 ms unless
    // the editor mode has changed by then.
    explicit VxMainWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // Over the host's three planes (not copied); params is copied.
    VxMainWindow(unsigned char *plane0, unsigned char *plane1, unsigned char *plane2, int rowBytes, int width,
                 int height, int sampleMode, const piParam *params, bool noWindow, QWidget *parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~VxMainWindow() override;

    // 0 stand-alone, 1 host hand-back, 2 external editor.
    int EditorMode = StandAloneMode;
    // -1 not finished or final run failed, 0 handed back, 1 cancelled or refused.
    int errorCode = -1;

    const piParam &currentParams() const { return m_piParam; }
    MyImageData *imageData() const { return m_imageData.get(); }
    const PresetMap &exchangedPreset() const { return m_presetMap; }
    bool isNoWindow() const { return m_noWindow; }
    bool isReady() const { return m_ready; }

    bool openImage(const QString &path);
    void readPreset(QString xml);
    void setDefaultParams();
    // 0 host run without a window, 1 window shown, 3 exchanged preset.
    bool doPreProcessing(int mode);
    void okForGlimmora();

    void doProgressProc(long done, long total);
    bool doProgressDlgProc(long done, long total, bool close);

signals:
    void editorModeChanged(int mode);
    void devicePixelRatioChanged(float ratio);
    void windowClosed(bool ok);
    void imageLoaded(bool loaded);

public slots:
    void exitStandAlone();
    void okClicked();
    void cancelClicked();
    void onEditorModeChanged(int mode);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void setImageData(std::unique_ptr<MyImageData> data);
    void showImage();
    void fitImage();
    void finishHostRun();
    void writeBackFile();
    void saveAs();
    int readPresetElement(QXmlStreamReader &reader, int majorVersion, int);
    void readPresetElements(QXmlStreamReader &reader);
    void readParameters(QXmlStreamAttributes attributes);

    piParam m_piParam;
    bool m_noWindow = false;
    bool m_ready = false;
    bool m_applied = false;
    bool m_progressRunning = false;
    std::unique_ptr<MyImageData> m_imageData;
    PresetMap m_presetMap;

    QGraphicsView *m_view = nullptr;
    QGraphicsPixmapItem *m_pixmapItem = nullptr;
    QLabel *m_placeholder = nullptr;
    QLabel *m_sizeLabel = nullptr;
    QLabel *m_depthLabel = nullptr;
    QLabel *m_sourceLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QProgressDialog *m_progressDialog = nullptr;
};
