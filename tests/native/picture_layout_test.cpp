/*
 * Checks where a picture box puts its picture. PlacePicture takes the draw mode, the picture size
 * and the control size and returns the part of the picture to use and the rectangle to draw it in,
 * both kept inside the area InnerArea leaves. The main cases come from a table run as a
 * parameterised test; separate tests cover rounding, missing room, extreme sizes and the choice of
 * clip shape.
 */
#include "picture_layout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>

#include "picture_settings.h"

using namespace picture;

namespace {

// Rectangles here hold x, y, width and height, not edges. The text in what also becomes the test's
// name, so it must stay unique once punctuation and spaces are replaced.
struct PlaceCase {
    const char* what;
    std::int32_t mode;
    Size picture;
    Size control;
    Rect source;
    Rect dest;
};

// Fitted mode scales by the larger ratio in thousandths. For the stored data 419 / 394 gives 1063
// and 317 / 290 gives 1093, so the width is 419000 / 1093 = 383 and the height 290. The position
// is (6 + 394 - 383) / 2 = 8, truncated. A picture that fits is centred but never enlarged.
const PlaceCase kPlaceCases[] = {
    // The stored data: rW 1063, rH 1093, so the ratio is 1093.
    {"stored data", kDrawFitted, {419, 317}, {400, 296}, {0, 0, 419, 317}, {8, 3, 383, 290}},
    {"smaller: own size, centred", kDrawFitted, {100, 50}, {400, 296}, {0, 0, 100, 50}, {150, 123, 100, 50}},
    {"exactly the inner area", kDrawFitted, {394, 290}, {400, 296}, {0, 0, 394, 290}, {3, 3, 394, 290}},
    {"wider only: width ratio", kDrawFitted, {800, 100}, {400, 296}, {0, 0, 800, 100}, {3, 123, 394, 49}},
    {"taller only: height ratio", kDrawFitted, {100, 600}, {400, 296}, {0, 0, 100, 600}, {176, 3, 48, 290}},
    {"both larger, width ratio larger", kDrawFitted, {1000, 300}, {400, 296}, {0, 0, 1000, 300}, {3, 89, 394, 118}},
    {"equal ratios", kDrawFitted, {788, 580}, {400, 296}, {0, 0, 788, 580}, {3, 3, 394, 290}},
    // Inner 194 x 144: rW 2160, rH 2201.
    {"resized control", kDrawFitted, {419, 317}, {200, 150}, {0, 0, 419, 317}, {5, 3, 190, 144}},
    {"unscaled: top-left part", kDrawUnscaled, {419, 317}, {400, 296}, {0, 0, 394, 290}, {3, 3, 394, 290}},
    {"unscaled: small picture", kDrawUnscaled, {100, 50}, {400, 296}, {0, 0, 100, 50}, {3, 3, 100, 50}},
    {"stretched", kDrawStretched, {419, 317}, {400, 296}, {0, 0, 419, 317}, {3, 3, 394, 290}},
    {"stretched small picture", kDrawStretched, {10, 10}, {400, 296}, {0, 0, 10, 10}, {3, 3, 394, 290}},
};

class PlacePictureTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlacePictureTest, PutsThePictureWhereTheDrawModeSays) {
    const PlaceCase& c = GetParam();
    const Placement p = PlacePicture(c.mode, c.picture, c.control);
    EXPECT_EQ(p.source.x, c.source.x);
    EXPECT_EQ(p.source.y, c.source.y);
    EXPECT_EQ(p.source.width, c.source.width);
    EXPECT_EQ(p.source.height, c.source.height);
    EXPECT_EQ(p.dest.x, c.dest.x);
    EXPECT_EQ(p.dest.y, c.dest.y);
    EXPECT_EQ(p.dest.width, c.dest.width);
    EXPECT_EQ(p.dest.height, c.dest.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacePictureTest, testing::ValuesIn(kPlaceCases),
                         [](const testing::TestParamInfo<PlaceCase>& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "stored data" becomes "stored_data". The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (const char* p = info.param.what; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace

TEST(PictureLayout, InnerAreaIsTheControlLessThreePixelMargins) {
    const Rect inner = InnerArea({400, 296});
    EXPECT_EQ(inner.x, 3);
    EXPECT_EQ(inner.y, 3);
    EXPECT_EQ(inner.width, 394);
    EXPECT_EQ(inner.height, 290);
    // A width of 6 is used up by the two margins, leaving 0.
    EXPECT_TRUE(InnerArea({6, 100}).Empty());
    // Taking 6 from INT_MIN overflows an int, so the subtraction has to be guarded or done in a
    // wider type.
    EXPECT_TRUE(InnerArea({INT_MIN, INT_MIN}).Empty());
}

TEST(PictureLayout, FitRoundsHalvesUp) {
    // 401 / 400 * 1000 = 1002.5 rounds to 1003; 401000 / 1003 = 399.8 rounds to 400.
    const Size fit = FitSize({401, 10}, {400, 300});
    // Cutting off instead of rounding would give 401000 / 1002 = 400.2 for the width, but only 9
    // for the height, as 10000 / 1003 is 9.97.
    EXPECT_EQ(fit.width, 400);
    EXPECT_EQ(fit.height, 10);
}

TEST(PictureLayout, DrawsNothingWithoutRoomOrPicture) {
    // The cases leave no inner area, give a picture with a side of 0, or use a mode outside the
    // three known ones; each must end in an empty destination.
    const struct {
        std::int32_t mode;
        Size picture, control;
    } cases[] = {
        {kDrawFitted, {419, 317}, {6, 6}},   {kDrawStretched, {419, 317}, {0, 0}},
        {kDrawUnscaled, {419, 317}, {-5, 300}}, {kDrawFitted, {0, 0}, {400, 296}},
        {kDrawFitted, {0, 317}, {400, 296}}, {3, {419, 317}, {400, 296}},
        {-1, {419, 317}, {400, 296}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(PlacePicture(c.mode, c.picture, c.control).dest.Empty())
            << c.mode << " " << c.picture.width << "x" << c.picture.height << " in " << c.control.width << "x"
            << c.control.height;
}

TEST(PictureLayout, HugeSizesDoNotOverflow) {
    const Placement small = PlacePicture(kDrawFitted, {419, 317}, {INT_MAX, INT_MAX});
    EXPECT_EQ(small.dest.width, 419);
    // The picture is smaller than the inner area, so it keeps its size and is centred: (2147483647
    // - 419) / 2 = 1073741614.
    EXPECT_EQ(small.dest.x, static_cast<int>((6 + std::int64_t(INT_MAX - 6) - 419) / 2));
    const Placement big = PlacePicture(kDrawFitted, {INT_MAX, INT_MAX}, {400, 296});
    // A side of INT_MAX times 1000 does not fit in 32 bits. Only the bounds are checked: the
    // result has to stay inside the inner area.
    EXPECT_LE(big.dest.width, 394);
    EXPECT_LE(big.dest.height, 290);
    EXPECT_GE(big.dest.x, 3);
}

TEST(PictureLayout, CornerSizeChoosesTheClip) {
    // Zero and below mean no clip, 1 to 2000 rounded corners, and from 2001 on an ellipse; the
    // values sit on both sides of each limit.
    EXPECT_EQ(ClipFor(0), ClipShape::None);
    EXPECT_EQ(ClipFor(-4), ClipShape::None);
    EXPECT_EQ(ClipFor(1), ClipShape::RoundedCorners);
    EXPECT_EQ(ClipFor(2000), ClipShape::RoundedCorners);
    EXPECT_EQ(ClipFor(2001), ClipShape::Ellipse);
}
