/*
 * Checks the 32-bit pixel arithmetic behind the window frame and the pictures drawn with it.
 * Pixels are 0xAARRGGBB with the colour already multiplied by alpha, so the early tests pin
 * blending, fading, clipping and scaling, and the later ones use Over and Fade to work out what
 * the composed pictures must hold. Results that depend on rounding are compared through Near;
 * values that must come through unchanged, such as a button's face colour or the average colour
 * below the picture, are compared exactly.
 */
#include "frame_art.h"

#include <gtest/gtest.h>

using namespace frame;

namespace {

// Counts bytes from the low end: 0 is blue, 1 green, 2 red, 3 alpha, so 0xFF112233 gives 0x33 for
// c = 0. The result is signed so that Near can subtract two channels without wrapping.
int Channel(std::uint32_t p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); }

// Channels within tol of each other.
::testing::AssertionResult Near(std::uint32_t a, std::uint32_t b, int tol = 1) {
    // Each channel is compared by itself, because one step of difference in a high byte would be a
    // huge difference between whole pixels.
    for (int c = 0; c < 4; ++c)
        if (std::abs(Channel(a, c) - Channel(b, c)) > tol)
            return ::testing::AssertionFailure() << std::hex << a << " vs " << b;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(FramePixels, PremultipliedOverAndFade) {
    // The rule is out = src + dst * (255 - src alpha) / 255 on all four channels. Half white over
    // black: colour 0x80 + 0, alpha 0x80 + 0xFF * 127 / 255 = 0xFF.
    struct Case { std::uint32_t src, dst, out; } cases[] = {
        {0xFF112233, 0xFF445566, 0xFF112233},  // opaque source wins
        {0x00000000, 0xFF445566, 0xFF445566},  // transparent source leaves it
        {0x80808080, 0xFF000000, 0xFF808080},  // half white over black
        {0x80000000, 0xFFFFFFFF, 0xFF7F7F7F},  // half black over white
        {0x80400000, 0x00000000, 0x80400000},  // over nothing keeps the source
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(Over(c.src, c.dst), c.out)) << std::hex << c.src;
    // The input here has plain, unmultiplied colour: 0x80 * 0x96 / 255 is 128 * 150 / 255 = 75.3,
    // which becomes 0x4B. Alpha itself stays as it was.
    EXPECT_EQ(Premultiply(0x96808080), 0x964B4B4Bu);
    EXPECT_EQ(Premultiply(0x8CFFFFFF), 0x8C8C8C8Cu);
    // Fade scales alpha together with the colours, which keeps the pixel premultiplied; factor 255
    // must change nothing and factor 0 must leave a fully clear pixel.
    EXPECT_TRUE(Near(Fade(0xFFFFFFFF, 128), 0x80808080));
    EXPECT_EQ(Fade(0xFF123456, 255), 0xFF123456u);
    EXPECT_EQ(Fade(0xFF123456, 0), 0u);
}

TEST(FramePixels, DrawOverClipsToClipDestinationAndSource) {
    Image dst(10, 10, 0xFF000000);
    Image src(4, 4, 0xFFFFFFFF);
    // The source covers columns 8 to 11 and rows -2 to 1. The clip ends before column 9 and the
    // image starts at row 0, which leaves (8, 0) and (8, 1): two pixels.
    DrawOver(dst, src, 8, -2, {0, 0, 9, 10});  // reaches past the right, the top and the clip
    int white = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (dst.At(x, y) == 0xFFFFFFFF) {
                ++white;
                EXPECT_EQ(x, 8);
                EXPECT_LT(y, 2);
            }
    EXPECT_EQ(white, 2);
    // The last argument is an opacity: white faded by 128 is 0x80808080, and over black that gives
    // 0xFF808080. Pixel (1, 1) is still black because the first draw reached only column 8.
    DrawOver(dst, src, 0, 0, {0, 0, 10, 10}, 128);
    EXPECT_TRUE(Near(dst.At(1, 1), 0xFF808080));
}

TEST(FramePixels, ScaledDownAveragesAreas) {
    Image src(4, 2);
    for (int x = 0; x < 4; ++x) src.At(x, 0) = src.At(x, 1) = x < 2 ? 0xFFFFFFFF : 0xFF000000;
    // Each target pixel covers a 2 x 2 block of a single colour, so the averages are exact.
    const Image half = Scaled(src, 2, 1);
    EXPECT_EQ(half.At(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(half.At(1, 0), 0xFF000000u);
    const Image one = Scaled(src, 1, 1);
    // Four white and four black pixels average 127.5, so either rounding must pass.
    EXPECT_TRUE(Near(one.At(0, 0), 0xFF808080));
    // A source without pixels must still give an image of the size asked for, 16 * 16 = 256 clear
    // pixels.
    EXPECT_TRUE(Scaled(Image(), 16, 16).pixels == std::vector<std::uint32_t>(256, 0u));
}

TEST(FrameArt, PicturesHaveTheirSizesAndTheBackgroundIsLightBlue) {
    const Image bg = BackgroundPicture();
    EXPECT_EQ(bg.width, 502);
    EXPECT_EQ(bg.height, 141);
    const std::uint32_t avg = AverageColour(bg);
    EXPECT_EQ(avg >> 24, 0xFFu);
    EXPECT_GT(Channel(avg, 0), Channel(avg, 2));  // blue over red
    EXPECT_GT(Channel(avg, 2), 0x80);             // and light
    const Image icon = IconPicture();
    EXPECT_EQ(icon.width, 100);
    EXPECT_EQ(icon.height, 100);
    EXPECT_EQ(icon.At(0, 0), 0u);  // rounded tile: the corner stays clear
    EXPECT_EQ(icon.At(50, 90) >> 24, 0xFFu);
}

TEST(FrameArt, ButtonLooksCarryTheirFaceColours) {
    // (gx, gy): a pixel on the glyph.
    struct Case { Glyph g; Look l; int w; std::uint32_t face; int gx, gy; } cases[] = {
        {Glyph::Minimise, Look::Hover, 28, 0xFF6FD7FF, 14, 10},  {Glyph::Maximise, Look::Hover, 28, 0xFF6FD7FF, 14, 5},
        {Glyph::Restore, Look::Pressed, 28, 0xFF1DB2EB, 12, 7},  {Glyph::Minimise, Look::Pressed, 28, 0xFF1DB2EB, 14, 11},
        {Glyph::Close, Look::Hover, 39, 0xFFFF7251, 19, 10},     {Glyph::Close, Look::Pressed, 39, 0xFFD84A2B, 19, 10},
    };
    for (const auto& c : cases) {
        const Image b = ButtonImage(c.g, c.l);
        EXPECT_EQ(b.width, c.w);
        EXPECT_EQ(b.height, 20);
        EXPECT_EQ(b.At(1, 1), c.face) << static_cast<int>(c.g);  // face away from the glyph
        // The mask drops alpha, so only the colour of the glyph pixel is checked.
        EXPECT_EQ(b.At(c.gx, c.gy) & 0xFFFFFF, 0xFFFFFFu) << "white glyph";
    }
    const Image normal = ButtonImage(Glyph::Close, Look::Normal);
    EXPECT_GT(normal.At(1, 1) >> 24, 0u);
    EXPECT_LT(normal.At(1, 1) >> 24, 0xFFu);  // translucent face
    EXPECT_LT(Channel(normal.At(normal.width / 2, 10), 0), 0x80);  // dark X
    // Maximise and restore differ: the glyph changes with the selected state.
    EXPECT_NE(ButtonImage(Glyph::Maximise, Look::Normal).pixels, ButtonImage(Glyph::Restore, Look::Normal).pixels);
}

TEST(FrameArt, BackgroundFadesIntoTheAverageColourBands) {
    const Image picture = BackgroundPicture();
    const std::uint32_t avg = AverageColour(picture);
    // With a picture of 502 x 141, a band of 100 starts at row 41 and at column 402; the
    // coordinates below sit on both sides of those limits.
    EXPECT_EQ(FadeBand(picture), 100);
    // 383 columns end before the right band at 402, so only the fade towards the bottom shows
    // here.
    const Image bg = ComposedBackground(picture, 383, 477);
    for (int x : {0, 200, 382}) {
        EXPECT_EQ(bg.At(x, 141), avg) << "below the picture";
        EXPECT_EQ(bg.At(x, 476), avg);
    }
    EXPECT_EQ(bg.At(10, 10), picture.At(10, 10)) << "above the band: the picture itself";
    EXPECT_EQ(bg.At(10, 40), picture.At(10, 40));
    // Row 41 (the band's first) barely changes the picture, row 140 (its last) is nearly the average.
    EXPECT_TRUE(Near(bg.At(10, 41), Over(Fade(avg, 20), picture.At(10, 41)), 1));
    // The weight of the average colour runs from 20 at the start of the band to 250 at its end, so
    // a faint trace of the picture is left in the last row.
    EXPECT_TRUE(Near(bg.At(10, 140), Over(Fade(avg, 250), picture.At(10, 140)), 1));
    // Wider than the picture: the right band, then the average colour.
    const Image wide = ComposedBackground(picture, 600, 141);
    // Column 401 is the last one before the right band, and row 5 lies above the bottom band, so
    // the tolerance is 0.
    EXPECT_TRUE(Near(wide.At(401, 5), picture.At(401, 5), 0));
    EXPECT_TRUE(Near(wide.At(501, 5), Over(Fade(avg, 250), picture.At(501, 5)), 1));
    EXPECT_EQ(wide.At(502, 5), avg);
}

TEST(FrameArt, OutlinesAreRoundedAndOnePixelWide) {
    Image layer(20, 12, 0xFF000000);
    // The outer ring runs along the image edge and the inner ring one pixel inside it. At each
    // corner the three outermost pixels stay untouched and the outer ring passes through the
    // diagonal one, (1, 1) or (18, 10).
    DrawOutlines(layer, 0xFFFF0000, 0xFF00FF00);
    const std::uint32_t outer = 0xFFFF0000, inner = 0xFF00FF00, none = 0xFF000000;
    struct Case { int x, y; std::uint32_t c; } cases[] = {
        {0, 0, none}, {1, 0, none}, {0, 1, none}, {1, 1, outer}, {2, 0, outer}, {0, 2, outer},
        {10, 0, outer}, {19, 6, outer}, {10, 11, outer}, {18, 10, outer}, {19, 11, none},
        {2, 1, inner}, {1, 2, inner}, {10, 1, inner}, {18, 6, inner}, {10, 10, inner},
        {2, 2, none}, {10, 6, none},
    };
    for (const auto& c : cases) EXPECT_EQ(layer.At(c.x, c.y), c.c) << c.x << "," << c.y;
}

TEST(FrameArt, GlowSurroundsTheTextAndStaysBelowItsAlpha) {
    Image text(9, 9);
    // A single lit pixel stands in for text, so whatever else is lit afterwards comes from the
    // spreading.
    text.At(4, 4) = 0xFFFFFFFF;
    const Image glow = Glow(text, 254);
    EXPECT_GT(glow.At(4, 4) >> 24, 0x80u);
    EXPECT_GT(glow.At(5, 4) >> 24, 0u) << "reaches the neighbours";
    EXPECT_GT(glow.At(6, 6) >> 24, 0u) << "and softly one further";
    // The corner is four pixels away in both directions and must be exactly clear, which bounds
    // the reach of the glow.
    EXPECT_EQ(glow.At(0, 0), 0u);
    for (std::uint32_t p : glow.pixels) {
        EXPECT_LE(p >> 24, 254u);
        EXPECT_EQ(Channel(p, 0), static_cast<int>(p >> 24)) << "premultiplied white";
    }
}
