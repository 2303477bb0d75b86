// The exchange client against the tests' own MariaDB server (see
// exchange-server.sh for its samples: effects 1 to 3 have pictures, 4 has none).
#include "ExchangeFixture.h"
#include "ModalSteps.h"

#include "exchange/VXExchangeTypes.h"
#include "presetdb/VXDBModule.h"

#include <QApplication>
#include <QInputDialog>
#include <QSqlDatabase>
#include <QtTest>

#include <limits>

namespace {

// Collected from initTestCase to cleanupTestCase, which searches it for the password. It is a
// global because a Qt message handler is a plain function and gets no test object passed in.
QStringList messages;

// Message type and context are dropped, since the later search needs the text alone.
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    messages << text;
}

// Takes over the records: the names are copied out, then the records are deleted, so the caller
// must not touch its pointers afterwards. The names keep the order of the listing, so comparing
// them checks the sorting too.
QStringList namesOf(QVector<VXDBModuleEffect *> records)
{
    QStringList names;
    for (VXDBModuleEffect *record : records)
        names << record->name;
    qDeleteAll(records);
    return names;
}

// Makes the next call of the module connect again with the settings then in the environment, which
// an open connection would hide. The false argument fetches the connection without opening it.
void closeExchange()
{
    QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
}

// Searched for in messages and error texts. Those checks prove something as long as this is the
// password the test server really uses.
const QByteArray kPassword = "exchange-test-password";

} // namespace

// The tests share one module, one connection and one server, and QtTest runs them in the order
// they are declared. Several build on that: the fixed counts need the samples before the upload,
// and nobodyCannotRate needs the average that the rating test leaves behind. Keep the order when
// adding a test, or give the new one rows of its own.
class ExchangeClientTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Created once in initTestCase, so the user id, the prompter and the open connection carry
    // over from one test to the next. A test that depends on one of them sets it first.
    VXDBModule *m_module = nullptr;

private slots:
    // When a check fails here, QtTest skips the test functions but still calls cleanupTestCase,
    // where deleting a null m_module does no harm.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_module = new VXDBModule(QStringLiteral("Orvane Facetra"), m_dir.filePath(QStringLiteral("Presets/")));
        // Installed before the first opening, so that messages from connecting are collected as
        // well.
        qInstallMessageHandler(keepMessage);
        QString err;
        QCOMPARE(m_module->openExchangeDB(err), int(ExchangeOpened));
        QVERIFY2(err.isEmpty(), qPrintable(err));
    }

    // The handler is removed before the loop, so the list cannot grow while it is walked and a
    // failed check is not written into it.
    void cleanupTestCase()
    {
        qInstallMessageHandler(nullptr);
        delete m_module;
        for (const QString &message : qAsConst(messages))
            QVERIFY2(!message.contains(QLatin1String(kPassword)), qPrintable(message));
    }

    // The expected names are in alphabetical order. The built-in genre list has 16 entries, so
    // exactly these four genres show that the server's rows were used.
    void namesComeFromTheServer()
    {
        QString err;
        QCOMPARE(m_module->getCategories(err), (QStringList{QStringLiteral("Black & White"),
                                                            QStringLiteral("Stylized / Painterly Looks"),
                                                            QStringLiteral("Toned"), QStringLiteral("Vibrant")}));
        QCOMPARE(m_module->getGenres(err), (QStringList{QStringLiteral("Fine Art"), QStringLiteral("Landscape"),
                                                        QStringLiteral("Portrait"), QStringLiteral("Street")}));
        QVERIFY(err.isEmpty());
    }

    // The number in the first column picks the case in listings(), so a new row needs a matching
    // case there. Without one the found list stays empty.
    void listings_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QStringList>("names");
        const QString ink = QStringLiteral("Ink Harbour"), silver = QStringLiteral("Silver Street"),
                      warm = QStringLiteral("Warm Portrait");
        // Night Poster (4) has no picture row, so it is counted but never listed.
        QTest::newRow("newest first") << 0 << QStringList{warm, silver, ink};
        QTest::newRow("by creator") << 1 << QStringList{ink, silver, warm};
        QTest::newRow("by rating") << 2 << QStringList{ink, silver, warm};
        QTest::newRow("by name sorts by rating") << 3 << QStringList{ink, silver, warm};
        QTest::newRow("unknown sort sorts by rating") << 4 << QStringList{ink, silver, warm};
        // Start 1 with count 1 over ink, silver, warm skips ink and stops after silver.
        QTest::newRow("second page of one") << 5 << QStringList{silver};
        // Start 4 lies beyond the three listed effects. That is an empty page and no error, as
        // listings() also checks err.
        QTest::newRow("page past the end") << 6 << QStringList{};
        QTest::newRow("creator 1") << 7 << QStringList{ink};
        QTest::newRow("keyword in description") << 8 << QStringList{silver};
        // The percent sign works as a wildcard in the search, so the result equals the whole
        // listing in rating order.
        QTest::newRow("keyword % matches all") << 9 << QStringList{ink, silver, warm};
        // Pasted into the SQL, this text would turn the condition true for the rows of the table.
        // Treated as a value it matches nothing and causes no syntax error.
        QTest::newRow("keyword with a quote is text") << 10 << QStringList{};
        QTest::newRow("category with ampersand") << 11 << QStringList{silver};
        QTest::newRow("genre with a quote is text") << 12 << QStringList{};
        // Silver Street has exactly 3.5, as listedRecordIsFilled shows, so the lower bound is
        // inclusive.
        QTest::newRow("rating at least 3.5") << 13 << QStringList{ink, silver};
        QTest::newRow("rating at least 0 leaves NULL out") << 14 << QStringList{ink, silver, warm};
        QTest::newRow("product 1 by rating") << 15 << QStringList{ink, silver};
        QTest::newRow("genre") << 16 << QStringList{warm};
    }

    void listings()
    {
        QFETCH(int, which);
        QFETCH(QStringList, names);
        QString err;
        QVector<VXDBModuleEffect *> found;
        switch (which) {
        case 0: found = m_module->getAllEffectsInChunks(err, 0, 10, SortByNewest); break;
        case 1: found = m_module->getAllEffectsInChunks(err, 0, 10, SortByCreator); break;
        case 2: found = m_module->getAllEffectsInChunks(err, 0, 10, SortByRating); break;
        case 3: found = m_module->getAllEffectsInChunks(err, 0, 10, SortByName); break;
        // The cast makes a value outside the named sort orders, as a stale or damaged setting
        // might hold.
        case 4: found = m_module->getAllEffectsInChunks(err, 0, 10, VXDBModuleSortPref(-1)); break;
        case 5: found = m_module->getAllEffectsInChunks(err, 1, 1, SortByRating); break;
        case 6: found = m_module->getAllEffectsInChunks(err, 4, 10, SortByRating); break;
        case 7: found = m_module->getEffectsByCreatorInChunks(err, 1, 0, 10); break;
        case 8: found = m_module->getEffectsByKeywordInChunks(err, QStringLiteral("deep shadows"), 0, 10); break;
        case 9: found = m_module->getEffectsByKeywordInChunks(err, QStringLiteral("%"), 0, 10); break;
        case 10: found = m_module->getEffectsByKeywordInChunks(err, QStringLiteral("x' OR '1'='1"), 0, 10); break;
        case 11: found = m_module->getEffectsByCategoryInChunks(err, QStringLiteral("Black & White"), 0, 10); break;
        case 12: found = m_module->getEffectsByGenreInChunks(err, QStringLiteral("Street' OR '1'='1"), 0, 10); break;
        case 13: found = m_module->getEffectsByRating(err, 3.5f, 0, 10); break;
        case 14: found = m_module->getEffectsByRating(err, 0.0f, 0, 10); break;
        // This listing takes no error argument, so err stays empty here whatever happens and the
        // names alone decide the row.
        case 15: found = m_module->getEffectsForProductInChunks(0, 10, OtherProduct); break;
        case 16: found = m_module->getEffectsByGenreInChunks(err, QStringLiteral("Portrait"), 0, 10); break;
        }
        // namesOf frees the records while the argument is evaluated, so nothing leaks when
        // QCOMPARE fails and returns early.
        QCOMPARE(namesOf(found), names);
        QVERIFY2(err.isEmpty(), qPrintable(err));
    }

    // Creator 2 has one listed effect, Silver Street, so each column read from the server can be
    // compared with a known value. The apostrophe in the creator's name has to come through
    // unchanged.
    void listedRecordIsFilled()
    {
        QString err;
        const QVector<VXDBModuleEffect *> found = m_module->getEffectsByCreatorInChunks(err, 2, 0, 10);
        // Guards the first() below, which must not be called on an empty vector.
        QCOMPARE(found.size(), 1);
        const VXDBModuleEffect &r = *found.first();
        QCOMPARE(r.effectID, 2);
        QCOMPARE(r.creatorName, QStringLiteral("Mat O'Neill"));
        QCOMPARE(r.description, QStringLiteral("Grey with deep shadows"));
        QCOMPARE(r.xml, QStringLiteral("<preset/>"));
        QCOMPARE(r.avgrating, 3.5f);
        QCOMPARE(r.numRatings, 4);
        QCOMPARE(r.numApplied, 7);
        QCOMPARE(r.forAppID, 1);
        QCOMPARE(r.keywords, QStringLiteral("mono grey"));
        QCOMPARE(r.category, QStringLiteral("Black & White"));
        QCOMPARE(r.genre, QStringLiteral("Street"));
        QCOMPARE(r.beforeImg.size(), QSize(48, 32));
        QCOMPARE(r.afterImg.size(), QSize(48, 32));
        qDeleteAll(found);
    }

    void counts_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("expected");
        // The counts include Night Poster, which the listings leave out for want of a picture row:
        // 4 here against 3 listed, 3 against 2 for product 1, and 2 against 1 for creator 1.
        QTest::newRow("all") << 0 << 4;
        QTest::newRow("product 1") << 1 << 3;
        QTest::newRow("creator 1") << 2 << 2;
        QTest::newRow("keyword %") << 3 << 4;
        QTest::newRow("keyword 100% keeps its wildcard") << 4 << 1;
        QTest::newRow("keyword with a quote") << 5 << 0;
        QTest::newRow("category") << 6 << 1;
        QTest::newRow("genre with a quote") << 7 << 0;
        QTest::newRow("genre") << 8 << 1;
    }

    void counts()
    {
        QFETCH(int, which);
        QFETCH(int, expected);
        // Differs from the expected counts and from -1, which numOfEffects() returns when the
        // exchange cannot be opened. A row without a case below therefore fails.
        int counted = -2;
        switch (which) {
        case 0: counted = m_module->numOfEffects(); break;
        case 1: counted = m_module->numOfEffectForProduct(OtherProduct); break;
        case 2: counted = m_module->numOfEffectsForCreator(1); break;
        case 3: counted = m_module->numOfEffectsForKeyWord(QStringLiteral("%")); break;
        case 4: counted = m_module->numOfEffectsForKeyWord(QStringLiteral("100%")); break;
        case 5: counted = m_module->numOfEffectsForKeyWord(QStringLiteral("x' OR '1'='1")); break;
        case 6: counted = m_module->numOfEffectsForCategory(QStringLiteral("Toned")); break;
        case 7: counted = m_module->numOfEffectsForGenre(QStringLiteral("Street' OR '1'='1")); break;
        case 8: counted = m_module->numOfEffectsForGenre(QStringLiteral("Street")); break;
        }
        QCOMPARE(counted, expected);
    }

    // A comparison with NaN is not true for any rating, so the listing would be empty in either
    // case. The error text is what tells a refusal from a page without matches.
    void notANumberRatingIsRefused()
    {
        QString err;
        QVERIFY(m_module->getEffectsByRating(err, std::numeric_limits<float>::quiet_NaN(), 0, 10).isEmpty());
        QVERIFY(!err.isEmpty());
    }

    void aUseRaisesTheCountByOne()
    {
        // Read from the server instead of fixed in the test, because the raised count stays in the
        // table and a later run starts from it.
        const int before = ExchangeServer::value(QStringLiteral("SELECT numApplied FROM effects_t WHERE effectID = 1")).toInt();
        QVERIFY(m_module->recordUsageForEffect(1));
        QCOMPARE(ExchangeServer::value(QStringLiteral("SELECT numApplied FROM effects_t WHERE effectID = 1")).toInt(),
                 before + 1);
        // Updating a row that does not exist is no SQL error, so this checks that a missing effect
        // is still reported as false.
        QVERIFY(!m_module->recordUsageForEffect(999));
    }

    // The return code tells whether the call had to open the connection: ExchangeOpened for the
    // first rating, ExchangeNothingDone once it is open. That the rating was stored is told by the
    // text in err.
    void ratingsAverageEachRaterOnce()
    {
        const int product = 77;
        QString err;
        // Without this the connection from the earlier tests would still be open and the first
        // rating would return ExchangeNothingDone.
        closeExchange();
        m_module->setUserId(11);
        QCOMPARE(m_module->addProductRating(err, product, 3), int(ExchangeOpened));
        QCOMPARE(err, QStringLiteral("RATING UPDATED"));
        // The second rating of the same rater replaces the first.
        QCOMPARE(m_module->addProductRating(err, product, 5), int(ExchangeNothingDone));
        m_module->setUserId(12);
        QCOMPARE(m_module->addProductRating(err, product, 4), int(ExchangeNothingDone));
        m_module->setUserId(13);
        // Emptied so that the text compared below must come from this call and not from the first
        // one.
        err.clear();
        QCOMPARE(m_module->addProductRating(err, product, 4), int(ExchangeNothingDone));
        QCOMPARE(err, QStringLiteral("RATING UPDATED"));
        // Four calls leave three rows, for raters 11, 12 and 13.
        QCOMPARE(ExchangeServer::value(QStringLiteral("SELECT COUNT(*) FROM product_ratings_t WHERE productID = 77")).toInt(), 3);
        // Rater 11 counts with 5, raters 12 and 13 with 4 each: 13 / 3 = 4.33333. Had the first
        // rating of 3 been kept beside the others, the average would be 16 / 4 = 4.
        QCOMPARE(ExchangeServer::value(QStringLiteral("SELECT avgRating FROM product_averages_t WHERE productID = 77"))
                     .toString(),
                 QStringLiteral("4.33333"));
    }

    // Uses the three ratings of product 77 from the test before. A stored 1 from user 0 would move
    // the average to 14 / 4 = 3.5, so the unchanged 4.33333 shows that neither table was touched.
    void nobodyCannotRate()
    {
        QString err;
        m_module->setUserId(0);
        QCOMPARE(m_module->addProductRating(err, 77, 1), int(ExchangeRatingNotStored));
        QVERIFY(err.startsWith(QLatin1String("RATING ADD FAILED: ")));
        QCOMPARE(ExchangeServer::value(QStringLiteral("SELECT COUNT(*) FROM product_ratings_t WHERE raterID = 0")).toInt(), 0);
        QCOMPARE(ExchangeServer::value(QStringLiteral("SELECT avgRating FROM product_averages_t WHERE productID = 77"))
                     .toString(),
                 QStringLiteral("4.33333"));
    }

    void picturesAreReplacedAt400_data()
    {
        QTest::addColumn<QSize>("before");
        QTest::addColumn<QSize>("after");
        QTest::addColumn<QSize>("storedBefore");
        QTest::addColumn<QSize>("storedAfter");
        // The longer side becomes 400 and the other follows in proportion: 800 * 400 / 1200 =
        // 266.67, rounded to 267.
        QTest::newRow("wide and tall") << QSize(1200, 800) << QSize(800, 1200) << QSize(400, 267) << QSize(267, 400);
        // Pictures below the size are scaled up by the same rule: 120 x 60 becomes 400 x 200.
        QTest::newRow("small square is enlarged") << QSize(300, 300) << QSize(120, 60) << QSize(400, 400)
                                                  << QSize(400, 200);
    }

    void picturesAreReplacedAt400()
    {
        QFETCH(QSize, before);
        QFETCH(QSize, after);
        QFETCH(QSize, storedBefore);
        QFETCH(QSize, storedAfter);
        ScriptedPrompter ask;
        // The answers are used in the order of the questions, the before picture first.
        ask.answer(writePicture(m_dir, QStringLiteral("before.jpg"), before))
            .answer(writePicture(m_dir, QStringLiteral("after.jpg"), after));
        m_module->setExchangePrompter(&ask);
        QVERIFY(m_module->updateBeforeAfterImagesForEffect(3));
        // The prompter lives on this function's stack, so the module has to let go of it before
        // the function ends.
        m_module->setExchangePrompter(nullptr);
        QCOMPARE(ExchangeServer::jpegSize(
                     ExchangeServer::value(QStringLiteral("SELECT beforeImage FROM eximages_t WHERE effectID = 3")).toByteArray()),
                 storedBefore);
        QCOMPARE(ExchangeServer::jpegSize(
                     ExchangeServer::value(QStringLiteral("SELECT afterImage FROM eximages_t WHERE effectID = 3")).toByteArray()),
                 storedAfter);
    }

    void picturesStayWhenNotGiven_data()
    {
        QTest::addColumn<QStringList>("answers");
        // A question for which the script has no answer left counts as cancelled, so the length of
        // the list decides where the user gives up.
        QTest::newRow("first cancelled") << QStringList{};
        QTest::newRow("second cancelled") << QStringList{QStringLiteral("before.jpg")};
        // The before picture can be read in this row, so it is the second file that has to stop
        // the change.
        QTest::newRow("unreadable file") << QStringList{QStringLiteral("before.jpg"), QStringLiteral("missing.jpg")};
    }

    void picturesStayWhenNotGiven()
    {
        QFETCH(QStringList, answers);
        // An earlier test leaves a before.jpg in the same folder. Writing it again keeps this test
        // from depending on that one.
        writePicture(m_dir, QStringLiteral("before.jpg"), QSize(50, 50));
        // Effect 2 is used because the replacing test changes effect 3. The stored bytes are
        // compared, so even encoding the same picture again would show.
        const QByteArray stored =
            ExchangeServer::value(QStringLiteral("SELECT afterImage FROM eximages_t WHERE effectID = 2")).toByteArray();
        ScriptedPrompter ask;
        for (const QString &answer : answers)
            ask.answer(m_dir.filePath(answer));
        m_module->setExchangePrompter(&ask);
        QVERIFY(!m_module->updateBeforeAfterImagesForEffect(2));
        m_module->setExchangePrompter(nullptr);
        QCOMPARE(ExchangeServer::value(QStringLiteral("SELECT afterImage FROM eximages_t WHERE effectID = 2")).toByteArray(),
                 stored);
    }

    // Leaves a fifth effect with pictures on the server. The fixed numbers in counts() and
    // listings() hold only before that, and the keyword search at the end expects one match, so
    // the server must not yet hold an upload from an earlier run.
    void anEffectIsUploadedWithItsPictures()
    {
        QFile effect(m_dir.filePath(QStringLiteral("dusk.vxp")));
        QVERIFY(effect.open(QIODevice::WriteOnly));
        effect.write("<preset name=\"dusk\"/>");
        effect.close();
        ScriptedPrompter ask;
        // The answers follow the order of the questions: name, description, keywords, product,
        // effect file, before picture, after picture, category, genre. The apostrophe, semicolon
        // and percent sign are there because they would upset SQL put together from text.
        ask.answer(QStringLiteral("Painter's Dusk"))
            .answer(QStringLiteral("Evening light; 50% warmer"))
            .answer(QStringLiteral("dusk"))
            .answer(QStringLiteral("Facetra"))
            .answer(effect.fileName())
            .answer(writePicture(m_dir, QStringLiteral("b.jpg"), QSize(1200, 800)))
            .answer(writePicture(m_dir, QStringLiteral("a.jpg"), QSize(300, 300)))
            .answer(QStringLiteral("Toned"))
            .answer(QStringLiteral("Street"));
        m_module->setExchangePrompter(&ask);
        m_module->setUserId(2);
        QString err;
        QCOMPARE(m_module->addNewEffect(err), int(ExchangeEffectAdded));
        m_module->setExchangePrompter(nullptr);
        // On success err carries this text, trailing space included, so a filled err does not mean
        // failure for this call. The return code decides.
        QCOMPARE(err, QStringLiteral("IMAGE ADDED "));
        QCOMPARE(ask.asked.size(), 9);
        QCOMPARE(ask.offered.first().last(), QStringLiteral("Facetra"));

        const QString id = ExchangeServer::value(
                               QStringLiteral("SELECT effectID FROM effects_t WHERE name = 'Painter''s Dusk'")).toString();
        QVERIFY(!id.isEmpty());
        // The product is answered by name but stored as a number, and Facetra is 4.
        QCOMPARE(ExchangeServer::value(QStringLiteral("SELECT forApp FROM effects_t WHERE effectID = ") + id).toInt(), 4);
        QCOMPARE(ExchangeServer::value(QStringLiteral("SELECT creatorID FROM effects_t WHERE effectID = ") + id).toInt(), 2);
        QCOMPARE(ExchangeServer::value(QStringLiteral("SELECT xml FROM effects_t WHERE effectID = ") + id).toByteArray(),
                 QByteArray("<preset name=\"dusk\"/>"));
        QCOMPARE(ExchangeServer::jpegSize(ExchangeServer::value(
                     QStringLiteral("SELECT beforeImage FROM eximages_t WHERE effectID = ") + id).toByteArray()),
                 QSize(400, 267));
        QCOMPARE(ExchangeServer::jpegSize(ExchangeServer::value(
                     QStringLiteral("SELECT afterImage FROM eximages_t WHERE effectID = ") + id).toByteArray()),
                 QSize(400, 400));
        // Found again by a keyword with a quote, bound.
        QString listErr;
        const QVector<VXDBModuleEffect *> found = m_module->getEffectsByKeywordInChunks(listErr, QStringLiteral("Painter's"), 0, 5);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->creatorName, QStringLiteral("Mat O'Neill"));
        qDeleteAll(found);
    }

    void authoringEndsAtTheFirstUnanswered_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("result");
        QTest::newRow("name cancelled") << QStringList{} << 1 << int(ExchangeNothingDone);
        // An answered but empty name ends the questions just as a cancelled one does.
        QTest::newRow("empty name") << QStringList{QString()} << 1 << int(ExchangeNothingDone);
        // Six answers are given, so the seventh question, for the after picture, is the cancelled
        // one. The file names need not exist, because the run ends before the files matter.
        QTest::newRow("after image cancelled")
            << QStringList{QStringLiteral("n"), QStringLiteral("d"), QStringLiteral("k"), QStringLiteral("Facetra"),
                           QStringLiteral("e.vxp"), QStringLiteral("b.jpg")}
            << 7 << int(ExchangeNothingDone);
        // The connection was open already: the start value is 0.
        QTest::newRow("category cancelled")
            << QStringList{QStringLiteral("n"), QStringLiteral("d"), QStringLiteral("k"), QStringLiteral("Facetra"),
                           QStringLiteral("e.vxp"), QStringLiteral("b.jpg"), QStringLiteral("a.jpg")}
            << 8 << int(ExchangeNothingDone);
    }

    void authoringEndsAtTheFirstUnanswered()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, questions);
        QFETCH(int, result);
        // Counted at run time, since the upload test has already added to the samples.
        const int effects = m_module->numOfEffects();
        ScriptedPrompter ask;
        for (const QString &answer : answers)
            ask.answer(answer);
        m_module->setExchangePrompter(&ask);
        // The preset text shows that a cancelled run does not write to err at all.
        QString err = QStringLiteral("kept");
        QCOMPARE(m_module->addNewEffect(err), result);
        m_module->setExchangePrompter(nullptr);
        QCOMPARE(ask.asked.size(), questions);
        QCOMPARE(err, QStringLiteral("kept"));
        QCOMPARE(m_module->numOfEffects(), effects);
    }

    // The new id is the largest id in the local table plus one: 1041 gives 1042. For an empty
    // table, written as 0 here, it is 1.
    void localEffectGetsTheNextId_data()
    {
        QTest::addColumn<int>("largest");
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("productId");
        QTest::newRow("after 1041") << 1041 << QStringLiteral("Facetra") << 4;
        // A product name that is not known is stored as product 1.
        QTest::newRow("empty table") << 0 << QStringLiteral("Unknown App") << 1;
        // With -5 as the largest id the next one is -4, so counting does not jump to 1 when the
        // ids are negative.
        QTest::newRow("negative hash ids") << -5 << QStringLiteral("Tonara") << 5;
    }

    void localEffectGetsTheNextId()
    {
        QFETCH(int, largest);
        QFETCH(QString, product);
        QFETCH(int, productId);
        // Declared before the module, so it is destroyed after it and the folder is still there
        // while the module shuts down. Its own folder also gives the test an empty local database.
        QTemporaryDir folder;
        VXDBModule local(QStringLiteral("Orvane Facetra"), folder.filePath(QStringLiteral("Presets/")));
        if (largest != 0) {
            VXDBModuleEffect existing;
            existing.effectID = largest;
            existing.name = QStringLiteral("Existing");
            QVERIFY(local.addRecordToLocalDB(&existing));
        }
        QFile effect(folder.filePath(QStringLiteral("e.vxp")));
        QVERIFY(effect.open(QIODevice::WriteOnly));
        // The explicit length of 14 is 9 for the tag, 1 for the zero byte and 4 for the tail.
        // Without it QByteArray would stop at the zero byte and the file would lack the part under
        // test.
        effect.write(QByteArray("<preset/>\0tail", 14));
        effect.close();
        ScriptedPrompter ask;
        ask.answer(QStringLiteral("Local O'Look"))
            .answer(QStringLiteral("d"))
            .answer(QStringLiteral("k"))
            .answer(product)
            .answer(effect.fileName())
            .answer(writePicture(m_dir, QStringLiteral("lb.jpg"), QSize(800, 1200)))
            .answer(writePicture(m_dir, QStringLiteral("la.jpg"), QSize(1200, 800)))
            .answer(QStringLiteral("Toned"))
            .answer(QStringLiteral("Street"));
        local.setExchangePrompter(&ask);
        QString err;
        // ExchangeNothingDone comes back although a row is written, so success is proved by
        // looking the row up below.
        QCOMPARE(local.addNewEffectLocalDB(err), int(ExchangeNothingDone));
        QCOMPARE(ask.warnings, QStringList{QStringLiteral("Glimmora:") + local.databasePath()});
        QString searchErr;
        const QVector<VXDBModuleEffect *> rows = local.getEffectsForPUIDs(searchErr, {largest + 1});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->name, QStringLiteral("Local O'Look"));
        QCOMPARE(rows.first()->forAppID, productId);
        // The text ends at the zero byte of the file, so the tail is not stored.
        QCOMPARE(rows.first()->xml, QStringLiteral("<preset/>"));
        qDeleteAll(rows);
    }

    // Each row spoils one setting and leaves the others working, so the failure can be traced to
    // that setting.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("wrong password") << QByteArray("FACETRA_EXCHANGE_PASSWORD") << QByteArray("not-the-password");
        QTest::newRow("stopped server") << QByteArray("FACETRA_EXCHANGE_PORT") << QByteArray("1");
        QTest::newRow("certificate of another CA")
            << QByteArray("FACETRA_EXCHANGE_CA_FILE") << qgetenv("FACETRA_EXCHANGE_FOREIGN_CA");
        QTest::newRow("no CA file") << QByteArray("FACETRA_EXCHANGE_CA_FILE") << QByteArray();
        QTest::newRow("no host") << QByteArray("FACETRA_EXCHANGE_HOST") << QByteArray();
    }

    // Each failure gives code 7 with its reason, and writes nothing.
    void failures()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        const QString effects = QStringLiteral("SELECT COUNT(*) FROM effects_t");
        const QString uses = QStringLiteral("SELECT SUM(numApplied) FROM effects_t");
        const QString ratings = QStringLiteral("SELECT COUNT(*) FROM product_ratings_t");
        // The three numbers are taken while the settings still work, and are compared again after
        // the block has restored them.
        const int effectsBefore = ExchangeServer::value(effects).toInt();
        const int usesBefore = ExchangeServer::value(uses).toInt();
        const int ratingsBefore = ExchangeServer::value(ratings).toInt();
        {
            EnvOverride broken(variable.constData(), value);
            // Settings take effect when a connection is opened, so with the old one still open the
            // spoiled variable would change nothing.
            closeExchange();
            QString err;
            QCOMPARE(m_module->openExchangeDB(err), int(ExchangeOpenFailed));
            QVERIFY(!err.isEmpty());
            QVERIFY2(!err.contains(QLatin1String(kPassword)), qPrintable(err));

            // -1 marks the failure, since 0 would read as an exchange without effects.
            QCOMPARE(m_module->numOfEffects(), -1);
            QString listErr;
            QVERIFY(m_module->getAllEffectsInChunks(listErr, 0, 10, SortByRating).isEmpty());
            QVERIFY(!listErr.isEmpty());
            QString namesErr;
            // The built-in names come back together with an error, so callers can offer a choice
            // and still say that the server was not reached.
            QCOMPARE(m_module->getCategories(namesErr), VXExchangeNames::builtInCategories());
            QVERIFY(!namesErr.isEmpty());

            // User 21 has not rated in the other tests, so a rating stored by mistake would add a
            // row and change the count compared at the end.
            m_module->setUserId(21);
            QString rateErr = QStringLiteral("kept");
            QCOMPARE(m_module->addProductRating(rateErr, 77, 2), int(ExchangeOpenFailed));
            // A failed opening leaves err alone, unlike a refused rating, which puts its reason
            // there. The return code is what callers have to check.
            QCOMPARE(rateErr, QStringLiteral("kept"));
            QVERIFY(!m_module->recordUsageForEffect(1));

            ScriptedPrompter ask;
            for (const char *answer : {"n", "d", "k", "Facetra", "e.vxp", "b.jpg", "a.jpg", "Toned", "Street"})
                ask.answer(QString::fromLatin1(answer));
            m_module->setExchangePrompter(&ask);
            QString addErr;
            QCOMPARE(m_module->addNewEffect(addErr), int(ExchangeOpenFailed));
            m_module->setExchangePrompter(nullptr);
            // The seven questions up to the after picture need no server. The exchange is opened
            // before the category is asked, so the last two answers stay unused.
            QCOMPARE(ask.asked.size(), 7);
        }
        QString err;
        // ExchangeOpened, and not ExchangeNothingDone, shows that the failed attempts left no
        // connection behind. It also gives the following tests a working one.
        QCOMPARE(m_module->openExchangeDB(err), int(ExchangeOpened));
        QCOMPARE(ExchangeServer::value(effects).toInt(), effectsBefore);
        QCOMPARE(ExchangeServer::value(uses).toInt(), usesBefore);
        QCOMPARE(ExchangeServer::value(ratings).toInt(), ratingsBefore);
    }

    void unreachableExchangeOffersBuiltInNames()
    {
        EnvOverride stopped("FACETRA_EXCHANGE_PORT", "1");
        closeExchange();
        QString err;
        // The server has four genres, so 16 shows that the built-in list is in use.
        QCOMPARE(m_module->getGenres(err).size(), 16);
        QVERIFY(!err.isEmpty());
        QCOMPARE(m_module->getCategories(err).first(), QStringLiteral("Black & White"));
    }

    // The program's own dialogs answered as a user would.
    void realDialogsAnswer()
    {
        VXExchangeDialogs dialogs;
        QString typed;
        // The name is typed; the genre question and the warning are closed.
        ModalSteps steps;
        // Queued before askText is called, because that call does not return until its dialog is
        // closed.
        steps.then([](QDialog *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            // A dialog of another kind is rejected, so askText returns false and the check fails
            // instead of the test waiting for input.
            if (!dialog)
                return modal->reject();
            dialog->setTextValue(QStringLiteral("Painter's Dusk"));
            dialog->accept();
        });
        QVERIFY(dialogs.askText(QStringLiteral("Enter effect name"), QStringLiteral("Enter effect name"), &typed));
        QCOMPARE(typed, QStringLiteral("Painter's Dusk"));

        QString chosen;
        QVERIFY(!dialogs.askItem(QStringLiteral("Genre"), QStringLiteral("Pick Effect Genre"),
                                 VXExchangeNames::builtInGenres(), &chosen));

        dialogs.showWarning(QStringLiteral("Glimmora"), QStringLiteral("/tmp/OrvanePresetsDB"));
        // The three are the text question, the genre question and the warning, so none was skipped
        // and no extra dialog appeared.
        QCOMPARE(steps.seen.size(), 3);
        QVERIFY(steps.seen.last().startsWith(QStringLiteral("QMessageBox: ")));
    }
};

QTEST_MAIN(ExchangeClientTest)
#include "tst_exchange_client.moc"
