// Ratings, use counts and pictures written to the exchange.
#include "exchange/VXExchangePicture.h"
#include "exchange/VXExchangePrompter.h"
#include "exchange/VXExchangeTypes.h"
#include "presetdb/VXDBModule.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QStandardPaths>

// Works in four steps: find the user's own rating, add or replace it, read all ratings of the
// product, store their average. The return code tells how far it came: ExchangeRatingNotStored
// before the rating is in, ExchangeAverageNotStored once it is in but the average is not.
int VXDBModule::addProductRating(QString &err, int productId, int rating)
{
    // Rater 0 is nobody: its row would be shared by every user not signed in.
    if (m_userId == 0) {
        err = QStringLiteral("RATING ADD FAILED: no user is signed in");
        return ExchangeRatingNotStored;
    }
    QString ignored;
    const int start = checkExchange(ignored);
    if (start == ExchangeOpenFailed)
        return start;
    QSqlQuery q;
    if (!q.exec(QStringLiteral("SELECT rating FROM product_ratings_t WHERE raterID = %1 AND productID = %2")
                    .arg(m_userId)
                    .arg(productId))) {
        err = QStringLiteral("RATING ADD FAILED: ") + q.lastError().text();
        return ExchangeRatingNotStored;
    }
    // The size of the result decides: no row for this user and product means a first rating,
    // otherwise the existing one is replaced. Both functions take user, product and rating in the
    // same order.
    const QString store = q.size() < 1 ? QStringLiteral("SELECT addUserProductRating(%1, %2, %3)")
                                       : QStringLiteral("SELECT updateUserProductRating(%1, %2, %3)");
    if (!q.exec(store.arg(m_userId).arg(productId).arg(rating))) {
        err = QStringLiteral("RATING ADD FAILED: ") + q.lastError().text();
        return ExchangeRatingNotStored;
    }
    // Running q again drops its earlier result. This must follow the store above so that the new
    // rating is part of the average.
    if (!q.exec(QStringLiteral("SELECT rating FROM product_ratings_t WHERE productID = %1").arg(productId))) {
        err = QStringLiteral("RATING NOT UPDATED ") + q.lastError().text();
        return ExchangeAverageNotStored;
    }
    int count = 0;
    int sum = 0;
    while (q.next()) {
        sum += q.value(0).toInt();
        ++count;
    }
    // No average is made of no ratings.
    if (count < 1) {
        err = QStringLiteral("RATING NOT UPDATED no rating was read back");
        return ExchangeAverageNotStored;
    }
    // Both operands are converted before dividing, as integer division would drop the fraction:
    // ratings 5, 4 and 4 give 13 / 3, written below as 4.33333 and not 4.
    const float average = float(sum) / float(count);
    if (!q.exec(QStringLiteral("SELECT updateProductRating(%1, %2)").arg(productId).arg(double(average), 0, 'g', 6))) {
        err = QStringLiteral("RATING NOT UPDATED ") + q.lastError().text();
        return ExchangeAverageNotStored;
    }
    // err carries a text on success too, so the return code decides. It is ExchangeOpened or
    // ExchangeNothingDone, depending on whether this call had to connect.
    err = QStringLiteral("RATING UPDATED");
    return start;
}

bool VXDBModule::recordUsageForEffect(int effectId)
{
    QString ignored;
    if (checkExchange(ignored) == ExchangeOpenFailed)
        return false;
    // One statement adds the use, so that uses of other clients at the same
    // time are not lost.
    QSqlQuery q;
    if (!q.prepare(QStringLiteral("UPDATE effects_t SET numApplied = numApplied + 1 WHERE effectID = :effectID")))
        return false;
    q.bindValue(QStringLiteral(":effectID"), effectId);
    // An effectID that matches no row runs without error but changes nothing, so the row count is
    // tested as well.
    return q.exec() && q.numRowsAffected() == 1;
}

// Connects before asking, so the user does not pick files for an exchange that cannot be reached.
// A cancel, an unreadable picture and a failed statement all return false without a reason.
bool VXDBModule::updateBeforeAfterImagesForEffect(int effectId)
{
    QString ignored;
    if (checkExchange(ignored) == ExchangeOpenFailed)
        return false;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString filter = QStringLiteral("*.jpg *.jpeg");
    QString beforePath;
    QString afterPath;
    if (!prompter()->askOpenFile(QCoreApplication::translate("QObject", "Load Before Image"), folder, filter,
                                 &beforePath)
        || !prompter()->askOpenFile(QCoreApplication::translate("QObject", "Load After Image"), folder, filter,
                                    &afterPath))
        return false;
    // An unreadable file would wipe the picture the exchange has.
    const QByteArray before = VXExchangePicture::fromFile(beforePath);
    const QByteArray after = VXExchangePicture::fromFile(afterPath);
    // Both pictures must be readable, because the statement replaces both columns at once.
    if (before.isEmpty() || after.isEmpty())
        return false;
    QSqlQuery q;
    if (!q.prepare(QStringLiteral("UPDATE eximages_t SET beforeImage = :beforeImage, afterImage = :afterImage "
                                  "WHERE effectID = :effectID")))
        return false;
    q.bindValue(QStringLiteral(":beforeImage"), before);
    q.bindValue(QStringLiteral(":afterImage"), after);
    q.bindValue(QStringLiteral(":effectID"), effectId);
    // An effect may have several picture rows; all of them get the new pair, so any number above 0
    // is a success.
    return q.exec() && q.numRowsAffected() > 0;
}
