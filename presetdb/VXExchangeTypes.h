#pragma once

#include <QStringList>

// What an exchange operation that reports a status returns.
enum VXExchangeResult : int {
    ExchangeNothingDone = 0,
    ExchangeOpenFailed = 7,
    ExchangeOpened = 8,
    ExchangeEffectAdded = 13,
    ExchangeEffectNotAdded = 14,
    ExchangeImagesNotAdded = 15,
    ExchangeRatingNotStored = 17,
    ExchangeAverageNotStored = 18,
};

namespace VXExchangeNames {
// Offered when the exchange cannot be reached or has no names of its own.
QStringList builtInCategories();
QStringList builtInGenres();
} // namespace VXExchangeNames
