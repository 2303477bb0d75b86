#pragma once

#include "handover/piParam.h"

#include <QByteArray>
#include <QColor>
#include <QListWidgetItem>
#include <QMap>
#include <QString>
#include <QVector>
#include <QXmlStreamAttributes>

class QPixmap;
class QXmlStreamWriter;
class VxPresetOwner;
class VxSavePresetDialog;
struct VXFilterParamGroup;

// One preset in memory: the attributes its file stores, a copy of the flat
// parameter record, the groups to write and the value texts read, its palette
// and the window that renders its thumbnail. Members are public: the presets
// panel, the quick look and the database code fill and read them directly.
class PresetItem : public QListWidgetItem {
public:
    using GroupMap = QMap<QString, QMap<QString, QString>>;
    // The id of a preset that has none yet.
    enum { NoId = -1 };

    PresetItem();
    // The copy shares the groups and the owner window.
    PresetItem(const PresetItem &other) = default;
    PresetItem &operator=(const PresetItem &) = delete;
    ~PresetItem() override = default;

    // Copies the whole record; a null pointer changes nothing.
    void setParams(const piParam *params);
    // Copies the first 976 bytes; an array without a whole record changes nothing.
    void setParams(const QByteArray &params);
    // The groups are the caller's: the item never deletes them.
    void setParamsMap(const QMap<QString, VXFilterParamGroup *> &groups);

    // The preset's id. It is made once, from the preset's texts and the time
    // of day, the first time it is asked for; afterwards, and when it was read
    // from a file, the same id comes back, so file, database and caches agree.
    int getPUID();

    void setDataFromDlg(const VxSavePresetDialog *dialog);
    // Five "r,g,b" parts separated by two blanks; other counts keep the colours.
    void setColors(const QString &palette);
    // Palette colours keyed by their weight, lightest first.
    QMap<float, QColor> weightedColors() const;
    // The preset rendered on the current image, side pixels along its longer
    // edge, kept by the preview cache (see VXPreviewCache::insert); null when
    // it cannot be rendered.
    QPixmap *getThumbPixmap(int side);
    // A rendering of this preset, scaled to side pixels along its longer
    // edge and kept by the preview cache under that size; null for a null image.
    QPixmap *keepThumbnail(const QImage &image, int side);
    // A rendering scaled to side pixels along its longer edge, in an opaque
    // format; one already that size comes back as it is. Safe on any thread.
    static QImage thumbnailSized(const QImage &image, int side);

    // The current file format.
    void readAttributes(const QXmlStreamAttributes &attributes);
    void readParametersNew(const QXmlStreamAttributes &attributes);
    void writeAttributesNew(QXmlStreamWriter *writer);
    void writeParameters(QXmlStreamWriter *writer) const;
    void writeParameterGroup(QXmlStreamWriter *writer, const QString &groupKey, const VXFilterParamGroup *group) const;

    // Versions 1 to 3 keep the first four stages flat: the attributes go into
    // the record as read (thousandths), then the record into four groups.
    void readAttributesOld(const QXmlStreamAttributes &attributes);
    void readParameters(const QXmlStreamAttributes &attributes);
    // Replaces the four groups of the first stages, keeps any other group.
    void readAndConvertParameters();

    // The base of an author's preset page, followed by the author id and "/".
    static QString userPresetsUrl();

    piParam m_params;
    GroupMap m_groupMap;
    int m_majorVersion = 0;
    int m_minorVersion = 0;
    QString m_name;
    QString m_listName;
    QString m_author;
    QString m_authorID;
    QString m_webURL;
    QString m_description;
    int m_seqNum = 0;
    bool m_userPreset = false;
    QString m_thumbURL;
    QString m_creationDate;
    QString m_goodFor;
    QString m_alsoGoodFor;
    int m_myRating = 0;
    int m_sharedRating = 0;
    QString m_category;
    int m_tileIndex = 0;
    int m_presetID = NoId;
    QString m_workflow;
    QString m_locale;
    QString m_filePath;
    QString m_collection;
    QString m_xml;
    QString m_colorWeights;
    QString m_colorModel;
    QString m_colorPalette;
    QVector<QColor> m_colors;
    QString m_filterName;
    QMap<QString, VXFilterParamGroup *> m_paramGroups;
    float m_colorVariance = 0.0f;
    float m_lumVariance = 0.0f;
    VxPresetOwner *m_mainWindow = nullptr;

};
