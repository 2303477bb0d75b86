// A function table reads a whole row at once, eight values at a time where
// the processor gathers: every value must equal the one read alone, ends,
// NaN and the row's last few values included.
#include "standin/vxifacetra40/src/FunctionTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

TEST(FunctionTableRows, RowEqualsValuesReadAlone)
{
    const vx::FunctionTable table(-0.5f, 1.5f, 4096, [](float v) { return std::pow(std::fabs(v), 0.7f) - 0.2f * v; });
    // Past both ends, on the end samples, and what is no number; then across the domain.
    std::vector<float> in = {-0.5f, 1.5f, 1.4999f, 0.0f, 2e9f, -2e9f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (int i = 0; i <= 1000; ++i)
        in.push_back(-1.0f + 3.0f * float(i) / 1000.0f);
    for (size_t count : {in.size(), size_t(7), size_t(8), size_t(13)}) {
        std::vector<float> out(count);
        table.apply(in.data(), out.data(), int(count));
        for (size_t i = 0; i < count; ++i) {
            const float alone = table(in[i]);
            EXPECT_EQ(std::memcmp(&out[i], &alone, sizeof alone), 0) << "value " << in[i] << " of " << count;
        }
    }
    // In place, as the adjustment reads its rows.
    std::vector<float> row(in);
    table.apply(row.data(), row.data(), int(row.size()));
    for (size_t i = 0; i < row.size(); ++i)
        EXPECT_EQ(row[i], table(in[i])) << "value " << in[i];
}

} // namespace
