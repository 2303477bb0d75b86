/*
 * Checks how vxVXPImage2QImage turns plane records into ARGB32 pixels, with profiles against
 * Little CMS and without them against plain scaling. The tests fill a ProgramRecord, pass a Pixels
 * target through its VXQtImage header and read the bytes back in the order blue, green, red,
 * alpha. The fixture keeps both profiles in memory, because the VXICCInfo it hands out only points
 * into them. The last test converts on several threads at once and expects the same bytes as a
 * single conversion.
 */
#include "IccProfiles.h"
#include "PlaneRecord.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace {

struct Pixels {
    std::vector<uint8_t> bytes;
    // The image header points into bytes, so a copy would still refer to the first object's
    // buffer. A move is fine, because a moved vector hands over its buffer at the same address.
    Pixels(const Pixels &) = delete;
    Pixels(Pixels &&) = default;
    VXQtImage image;
    // Each row gets guard extra bytes after its pixels, counted in the stride. The 0xAB fill makes
    // it visible which bytes a conversion has written.
    Pixels(int width, int height, int guard = 0) : bytes(size_t(width * 4 + guard) * size_t(height), 0xAB)
    {
        image = VXQtImage{bytes.data(), width * 4 + guard, width, height, VXQT_FORMAT_ARGB32};
    }
    const uint8_t *at(int x, int y) const { return bytes.data() + size_t(y) * size_t(image.bytesPerLine) + size_t(x) * 4; }
};

// One column of the test image per colour, in red, green, blue order. Index 5 is the mid colour
// that the 8-bit test looks up by number.
const std::array<std::array<int, 3>, 8> kColours{{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 255, 0},
                                                 {0, 0, 255}, {128, 64, 32}, {12, 200, 99}, {250, 250, 5}}};

class ColourConversion : public ::testing::Test {
protected:
    std::vector<uint8_t> m_adobe = adobeRgbProfile();
    std::vector<uint8_t> m_srgb = sRgbProfile();
    VXICCInfo icc() const
    {
        // The pointers are valid only while the fixture lives and its vectors stay unchanged.
        return VXICCInfo{m_adobe.data(), int32_t(m_adobe.size()), 0, m_srgb.data(), int32_t(m_srgb.size()), 0};
    }
};

TEST_F(ColourConversion, AdobeToSrgbGivesWhatLittleCmsGives8Bit)
{
    ProgramRecord source(int(kColours.size()), 1, 3, false, [](int p, int x, int) { return kColours[size_t(x)][size_t(p)]; });
    Pixels out(int(kColours.size()), 1);
    const VXICCInfo profiles = icc();
    ASSERT_EQ(vxVXPImage2QImage(&profiles, source.record(), &out.image), 1) << getErrMsg();

    cmsHPROFILE in = cmsOpenProfileFromMem(m_adobe.data(), cmsUInt32Number(m_adobe.size()));
    cmsHPROFILE display = cmsOpenProfileFromMem(m_srgb.data(), cmsUInt32Number(m_srgb.size()));
    // The same 8-bit format on both sides and the perceptual intent give a reference that the
    // engine has to match exactly.
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_8, display, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    for (size_t i = 0; i < kColours.size(); ++i) {
        const uint8_t rgb[3] = {uint8_t(kColours[i][0]), uint8_t(kColours[i][1]), uint8_t(kColours[i][2])};
        uint8_t expected[3];
        cmsDoTransform(t, rgb, expected, 1);
        const uint8_t *px = out.at(int(i), 0);
        // Little CMS writes red first while the target holds blue first, so the indexes run in
        // opposite directions.
        EXPECT_EQ(px[2], expected[0]) << "red of colour " << i;
        EXPECT_EQ(px[1], expected[1]) << "green of colour " << i;
        EXPECT_EQ(px[0], expected[2]) << "blue of colour " << i;
        EXPECT_EQ(px[3], 255);
    }
    // The profiles differ: a mid colour must not come out unchanged.
    EXPECT_NE(out.at(5, 0)[2], 128);
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(display);
}

TEST_F(ColourConversion, AdobeToSrgb16BitMatchesLittleCmsInFloat)
{
    // 16-bit samples: white is 32768.
    ProgramRecord source(int(kColours.size()), 1, 3, true,
                         [](int p, int x, int) { return kColours[size_t(x)][size_t(p)] * 32768 / 255; });
    Pixels out(int(kColours.size()), 1);
    const VXICCInfo profiles = icc();
    ASSERT_EQ(vxVXPImage2QImage(&profiles, source.record(), &out.image), 1) << getErrMsg();

    cmsHPROFILE in = cmsOpenProfileFromMem(m_adobe.data(), cmsUInt32Number(m_adobe.size()));
    cmsHPROFILE display = cmsOpenProfileFromMem(m_srgb.data(), cmsUInt32Number(m_srgb.size()));
    // Doubles run from 0 to 1 here, which avoids 8-bit rounding in the reference.
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_DBL, display, TYPE_RGB_DBL, INTENT_PERCEPTUAL, 0);
    for (size_t i = 0; i < kColours.size(); ++i) {
        double rgb[3], expected[3];
        // The integer division is repeated so that the reference starts from the very sample in
        // the record: 128 becomes 16448, and then 16448 / 32768 = 0.50195.
        for (int c = 0; c < 3; ++c)
            rgb[c] = double(kColours[i][size_t(c)] * 32768 / 255) / 32768.0;
        cmsDoTransform(t, rgb, expected, 1);
        const uint8_t *px = out.at(int(i), 0);
        // A result in doubles may fall outside 0 to 1, which 8 bits cannot hold, hence the clamp.
        // The tolerance allows one 8-bit step plus a little floating-point error.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(px[2 - c], std::clamp(expected[c], 0.0, 1.0) * 255.0, 1.01) << "channel " << c << " of colour " << i;
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(display);
}

struct PlainCase {
    bool sixteen;
    int planes;
    // Samples are in plane order and the expected bytes in target order. With one plane only the
    // first sample is used.
    std::array<int, 3> sample;
    std::array<int, 3> bgr;
};

class PlainConversion : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainConversion, WithoutProfilesSamplesScaleTo8Bits)
{
    const PlainCase c = GetParam();
    ProgramRecord source(3, 2, c.planes, c.sixteen, [&](int p, int, int) { return c.sample[size_t(p)]; });
    Pixels out(3, 2);
    ASSERT_EQ(vxVXPImage2QImage(nullptr, source.record(), &out.image), 1) << getErrMsg();
    // All pixels hold the same colour. Reading the last one of the second row also shows that the
    // conversion got through every row and column step to the end.
    const uint8_t *px = out.at(2, 1);
    EXPECT_EQ(px[0], c.bgr[0]);
    EXPECT_EQ(px[1], c.bgr[1]);
    EXPECT_EQ(px[2], c.bgr[2]);
    EXPECT_EQ(px[3], 255);
}

// In 16 bits, 16384 scales to 127.5 and must give 128, while 128 scales to 0.996 and must give 1,
// so values are rounded to the nearest and not cut off.
INSTANTIATE_TEST_SUITE_P(
    Depths, PlainConversion,
    ::testing::Values(PlainCase{false, 3, {10, 20, 30}, {30, 20, 10}},
                      PlainCase{true, 3, {32768, 16384, 0}, {0, 128, 255}},
                      PlainCase{true, 3, {40000, 65535, 128}, {1, 255, 255}}, // above white clamps
                      PlainCase{false, 1, {77, 0, 0}, {77, 77, 77}},         // a mask renders grey
                      PlainCase{true, 1, {32768, 0, 0}, {255, 255, 255}}));

TEST_F(ColourConversion, WritesNoMoreThanTheTargetHolds)
{
    // The source is larger than the target both ways, so the target's size has to limit the copy.
    ProgramRecord source(10, 6, 3, false, [](int, int, int) { return 200; });
    Pixels out(4, 3, 8);
    ASSERT_EQ(vxVXPImage2QImage(nullptr, source.record(), &out.image), 1) << getErrMsg();
    // A row has 4 * 4 = 16 pixel bytes and then 8 guard bytes, which must keep their fill.
    for (int y = 0; y < 3; ++y)
        for (int g = 0; g < 8; ++g)
            EXPECT_EQ(out.bytes[size_t(y * out.image.bytesPerLine + 16 + g)], 0xAB) << "row padding written";
    EXPECT_EQ(out.at(3, 2)[1], 200);
}

TEST_F(ColourConversion, ThreadsSharingTheCachedTransformAgree)
{
    // The modulus keeps samples within 0 to 32768, the 16-bit range up to white.
    ProgramRecord source(257, 64, 3, true, [](int p, int x, int y) { return (x * 127 + y * 511 + p * 4000) % 32769; });
    const VXICCInfo profiles = icc();
    Pixels reference(257, 64);
    ASSERT_EQ(vxVXPImage2QImage(&profiles, source.record(), &reference.image), 1) << getErrMsg();

    // The vector is filled before a thread starts, because growing it later would move the
    // elements that the threads write to.
    std::vector<Pixels> results;
    for (int i = 0; i < 4; ++i)
        results.emplace_back(257, 64);
    std::vector<int> status(results.size(), 0);
    std::vector<std::thread> threads;
    // The index is captured by value, since the loop variable changes while the threads run. Each
    // thread writes only its own status and result, so these need no lock.
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] {
            // Alternate profile pairs so that the cache gains entries meanwhile.
            VXICCInfo mine = profiles;
            // Odd threads convert in the opposite direction, from the monitor profile to the
            // source profile.
            if (i % 2)
                std::swap(mine.sourceProfile, mine.monitorProfile), std::swap(mine.sourceProfileSize, mine.monitorProfileSize);
            for (int n = 0; n < 5; ++n)
                status[i] = vxVXPImage2QImage(&mine, source.record(), &results[i].image);
        });
    // The results may be read only after every thread has been joined.
    for (std::thread &t : threads)
        t.join();
    // Only even threads used the same profile pair as the reference, so only they can be compared
    // with it.
    for (size_t i = 0; i < results.size(); i += 2) {
        EXPECT_EQ(status[i], 1);
        EXPECT_EQ(results[i].bytes, reference.bytes);
    }
}

} // namespace
