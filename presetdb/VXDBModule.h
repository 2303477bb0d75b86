#pragma once

#include "presetdb/VXDBConnection.h"
#include "presetdb/VXDBModuleEffect.h"
#include "presetdb/VXDBTypes.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVector>

class QSqlError;
class VxAnimatedWaitDialog;
class VXExchangePrompter;
class VXPresetColorData;

// One photo of the photos table.
struct VXDBPhoto {
    int photoID = 0;
    QString photoTitle;
    QString artist;
    QUrl artistURL;
    QImage photo;
    int photoPriority = 0;
};

// A preset to record and the 976-byte settings record its colour data is
// rendered from; empty values fall back to the record's own params.
struct VXDBPresetEntry {
    const VXDBModuleEffect *record = nullptr;
    QByteArray values;
};

// The presets database: the SQLite file "OrvanePresetsDB" in the presets
// folder, its rows, searches and listings. Every value that comes from
// outside reaches SQL bound, never written into a statement. Each operation
// reports a failure in lastError(), and in its error text argument where it
// has one (never cleared by the module). Reads return new records that the
// caller deletes.
class VXDBModule : public QObject {
    Q_OBJECT
public:
    VXDBModule(QString appName, QString dataDir);
    ~VXDBModule() override;

    // ---- file and schema ----
    void determineLocalDBName();
    bool cacheExists() const;
    // Makes the folder and the tables; a file that is empty gets the tables,
    // one that is damaged or holds other tables is moved aside (as the path
    // with ".damaged", or ".damaged-2" and on when that is taken: no copy is
    // ever removed) and made anew. A file that cannot be read now (another
    // program holds it busy past the wait for its lock) is left as it is and
    // reported. True when the file is ready afterwards.
    bool createLocalDB();
    // The copy the file was last moved aside as, empty while none was; for
    // telling the user.
    QString movedAsidePath() const { return m_movedAside; }
    // Closes the connection, removes the file and forgets the path.
    bool deleteLocalDB();
    bool isReady() const { return m_ready; }
    QString databasePath() const { return m_dbPath; }
    QString lastError() const { return m_lastError; }

    // Fills palette, weights, variances and dominant colours of recorded
    // presets that carry no palette; null records them as given. Not owned.
    void setColorData(VXPresetColorData *colorData) { m_colorData = colorData; }

    // ---- writing rows ----
    bool addRecordToLocalDB(VXDBModuleEffect *record);
    // 0 when the row was written; -1 otherwise, with the reason in the error
    // text (starting with AlreadyExists when the id has a row).
    static constexpr const char *AlreadyExists = "already exists";
    int recordPresetInLocalDB(VXDBModuleEffect *record, QString &error, const QByteArray &values = QByteArray());
    // Records many presets in one transaction. Returns the number of rows
    // written (ids that have a row are skipped and named in the error text),
    // or -1 when nothing could be written.
    int recordPresetsInLocalDB(const QVector<VXDBPresetEntry> &entries, QString &error);
    bool removeRecordFromLocalDB(int presetId);
    bool removeAllRecordsFor(const QString &collection);
    bool updatePresetRating(int presetId, int rating);
    bool updatePresetParams(int presetId, const QByteArray &params);
    bool addEffectRating(QString &error, int presetId, int rating);
    bool addNewPhotosToLocalDB();
    bool recordCustomerProductsInLocalDB();

    QVector<VXDBPhoto> &photos() { return m_photos; }
    void setOwnedProducts(const QVector<int> &products) { m_ownedProducts = products; }

    // ---- searches ----
    QVector<VXDBModuleEffect *> getCachedEffects(VXDBCurrentGetStrategy strategy, const QString &text);
    QVector<VXDBModuleEffect *> getEffectsByDominantColor(QString &error, const QColor &color);
    QVector<VXDBModuleEffect *> getEffectsByWeightedColors(QString &error, const QMap<float, QColor> &palette);
    QVector<VXDBModuleEffect *> getEffectsBy2DominantColors(QString &error, const QColor &first,
                                                            const QColor &second);
    // One record per id found, in the order of the ids; safe on any thread.
    QVector<VXDBModuleEffect *> getEffectsForPUIDs(QString &error, const QVector<int> &ids);
    QVector<VXDBModuleEffect *> getMyFavorites(QString &error);
    QStringList getAllWorkflows();
    QStringList getAllCollectionsForWorkflow(const QString &workflow);

    // ---- listings and products ----
    QVector<VXDBModuleEffect *> getAllCachedEffects(VXDBModuleSortPref sort, int count);
    // -1 when the count failed.
    int numOfAllCachedEffects();
    void setUsedCache(bool used) { m_usedCache = used; }
    bool usedCache() const { return m_usedCache; }
    QVector<VXDBModuleEffect *> getCachedEffectsForProduct(VXDBModuleProductId product);
    // The favourites with their full-size pictures, by name, `count` of them
    // from row `start` (a negative count: all).
    QVector<VXDBModuleEffect *> getMyFavoriteEffectsInChunks(QString &error, int start, int count);
    // -1 when the count failed.
    int numOfMyFavEffects();
    QVector<int> getMyCachedProducts();
    void startWaitAnim();
    VxAnimatedWaitDialog *waitDialog() const { return m_waitDialog; }
    static VXDBModuleProductId determineAppID(const QString &appName);

    int userId() const { return m_userId; }
    // The signed-in user of the exchange; 0 is nobody, who may not rate.
    void setUserId(int userId) { m_userId = userId; }

    // ---- remote effect exchange ----
    // The exchange runs on Qt's default connection, over TLS verified against
    // the CA file of the exchange settings. Results are VXExchangeResult codes.
    int openExchangeDB(QString &err);
    QStringList getCategories(QString &err);
    QStringList getGenres(QString &err);

    // Listings: new records the caller deletes, one per matching effect that
    // has a picture row (its first), `count` effects from row `start` (count
    // at most VXExchangeLimits::PageEffects, or nothing and the reason in
    // `err`). Pictures too large are not decoded (null); an effect whose text
    // is too large is left out and said so in `err`. A failure leaves an empty
    // vector and its reason in `err`.
    QVector<VXDBModuleEffect *> getAllEffectsInChunks(QString &err, int start, int count, VXDBModuleSortPref sort);
    QVector<VXDBModuleEffect *> getEffectsByCreatorInChunks(QString &err, int creatorId, int start, int count);
    QVector<VXDBModuleEffect *> getEffectsByKeywordInChunks(QString &err, const QString &keyword, int start,
                                                            int count);
    QVector<VXDBModuleEffect *> getEffectsByRating(QString &err, float lowestRating, int start, int count);
    QVector<VXDBModuleEffect *> getEffectsByGenreInChunks(QString &err, const QString &genre, int start, int count);
    QVector<VXDBModuleEffect *> getEffectsByCategoryInChunks(QString &err, const QString &category, int start,
                                                             int count);
    QVector<VXDBModuleEffect *> getEffectsForProductInChunks(int start, int count, VXDBModuleProductId product);
    // Counts of effect rows; -1 when the exchange or the statement failed.
    int numOfEffects();
    int numOfEffectForProduct(VXDBModuleProductId product);
    int numOfEffectsForCreator(int creatorId);
    int numOfEffectsForKeyWord(const QString &keyword);
    int numOfEffectsForCategory(const QString &category);
    int numOfEffectsForGenre(const QString &genre);

    int addProductRating(QString &err, int productId, int rating);
    // True when the effect's use count went up by one.
    bool recordUsageForEffect(int effectId);
    // Asks for two pictures and replaces the effect's; true when replaced.
    // Nothing changes when a picture cannot be read.
    bool updateBeforeAfterImagesForEffect(int effectId);

    // Authoring: asks for an effect and uploads it, or records it locally.
    int addNewEffect(QString &err);
    int addNewEffectLocalDB(QString &err);
    // Who asks the authoring questions; null (the default) is the program's
    // dialogs. Not owned.
    void setExchangePrompter(VXExchangePrompter *prompter) { m_prompter = prompter; }

private:
    struct ExchangeAnswers;
    // Opens the exchange when it is not open: 0 when it was open, 8 when this
    // call opened it, 7 with the reason in `err` when it could not.
    int checkExchange(QString &err);
    // The effects of one page, with the filter and order given, bounded as
    // VXExchangeLimits says.
    QVector<VXDBModuleEffect *> exchangeListing(QString *err, const QString &filter, const QVariantList &values,
                                                int start, int count);
    int exchangeCount(const QString &filter, const QVariantList &values);
    VXExchangePrompter *prompter();
    bool askEffect(ExchangeAnswers *answers, const QString &effectFolder, const QString &pictureFolder);
    bool askCategoryAndGenre(ExchangeAnswers *answers, QString &err);

    // Makes the file ready when it is not (or has gone); false with
    // lastError() when it cannot be.
    bool ensureReady();
    bool makeReady(QString *error);
    QVector<VXDBModuleEffect *> search(const QString &sql, const QVariantList &values, QString *error);
    QStringList textColumn(const QString &sql, const QVariantList &values);
    QVector<VXDBModuleEffect *> listing(const QString &sql, const QVariantList &values, QString *error,
                                        bool fullPictures);
    bool change(const QString &sql, const QVariantList &values);
    int count(const QString &sql, const QVariantList &values);
    // Remembers a failed statement; one that shows a damaged or changed file
    // marks the module not ready, so the next operation makes it anew.
    void noteFailure(const QSqlError &error);
    void fail(const QString &text) { m_lastError = text; }

    int m_userId = 0;
    bool m_ready = false;
    QString m_dbPath;
    QString m_dbFolder;
    QString m_appName;
    bool m_usedCache = false;
    QVector<int> m_ownedProducts;
    QVector<VXDBPhoto> m_photos;
    VxAnimatedWaitDialog *m_waitDialog = nullptr;
    VXPresetColorData *m_colorData = nullptr;
    QString m_lastError;
    QString m_movedAside;
    VXDBConnection m_connection;
    VXExchangePrompter *m_prompter = nullptr;
};
