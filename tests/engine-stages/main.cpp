#include <gtest/gtest.h>

#include <cstring>

// Set by --regenerate-golden: the golden test rewrites its reference picture.
bool gRegenerateGolden = false;

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--regenerate-golden"))
            gRegenerateGolden = true;
    return RUN_ALL_TESTS();
}
