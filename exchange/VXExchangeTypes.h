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

// The most one exchange listing takes, whatever the server's rows hold:
// effects on a page, picture rows read per effect, bytes of an effect's text
// and of a stored picture, and pixels on a picture's longer side (the
// exchange stores 400).
namespace VXExchangeLimits {
constexpr int PageEffects = 50;
constexpr int PictureRowsPerEffect = 1;
constexpr int EffectTextBytes = 256 * 1024;
constexpr int PictureBytes = 512 * 1024;
constexpr int PictureSide = 800;
} // namespace VXExchangeLimits
