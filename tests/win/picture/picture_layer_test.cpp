// The picture box's layer as the kit draws it, read straight from its pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "picture_render.h"
#include "picture_settings.h"

using skinkit::DecodedPicture;
using skinkit::PictureLook;

namespace {

constexpr int kW = 400, kH = 296;  // the main window's picture control

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::vector<std::uint8_t> Background() { return FileBytes(QM_SOURCE_DIR "/resources/background.jpg"); }

// A bottom-up 24-bit BMP file of w x h in one colour.
std::vector<std::uint8_t> Bmp(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const int stride = (w * 3 + 3) & ~3;
    const std::uint32_t size = 54 + stride * h;
    std::vector<std::uint8_t> f(size, 0);
    auto put = [&](size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            f[54 + y * stride + x * 3] = b;
            f[54 + y * stride + x * 3 + 1] = g;
            f[54 + y * stride + x * 3 + 2] = r;
        }
    return f;
}

// A 1 x 1 GIF of the given number of frames (each one black pixel, shown for a tenth of a second).
std::vector<std::uint8_t> Gif(int frames) {
    std::vector<std::uint8_t> f = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    for (int i = 0; i < frames; ++i) {
        const std::uint8_t frame[] = {0x21, 0xF9, 4, 0, 10, 0, 0, 0,               // delay 10/100 s
                                      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,            // 1 x 1 at (0, 0)
                                      2, 2, 0x44, 0x01, 0};                       // LZW: clear, 0, end
        f.insert(f.end(), std::begin(frame), std::end(frame));
    }
    f.push_back(0x3B);
    return f;
}

struct Layer {
    std::vector<std::uint32_t> px;
    int w, h;
    std::uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    int Alpha(int x, int y) const { return At(x, y) >> 24; }
};

Layer Render(DecodedPicture* picture, std::int32_t mode, std::int32_t corner = 0, int w = kW, int h = kH) {
    Layer l{{}, w, h};
    skinkit::RenderPictureLayer(picture, PictureLook{mode, corner, 1}, w, h, &l.px);
    return l;
}

// The picture drawn by GDI+ alone into a PARGB bitmap at the given place: what the layer must hold there.
Layer Reference(DecodedPicture& picture, const picture::Rect& dest, const picture::Rect& source) {
    Layer l{std::vector<std::uint32_t>(static_cast<size_t>(kW) * kH), kW, kH};
    Gdiplus::Bitmap target(kW, kH, PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics g(&target);
        g.DrawImage(picture.bitmap(), Gdiplus::Rect(dest.x, dest.y, dest.width, dest.height), source.x, source.y,
                    source.width, source.height, Gdiplus::UnitPixel);
    }
    Gdiplus::BitmapData data;
    Gdiplus::Rect all(0, 0, kW, kH);
    if (target.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) == Gdiplus::Ok) {
        for (int y = 0; y < kH; ++y)
            std::memcpy(&l.px[static_cast<size_t>(y) * kW], static_cast<BYTE*>(data.Scan0) + y * data.Stride, kW * 4);
        target.UnlockBits(&data);
    }
    return l;
}

int ChannelDiff(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)));
    return d;
}

void ExpectEqualIn(const Layer& a, const Layer& b, const picture::Rect& r, int tolerance) {
    int bad = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (ChannelDiff(a.At(x, y), b.At(x, y)) > tolerance && ++bad <= 5)
                ADD_FAILURE() << "at (" << x << ", " << y << "): " << std::hex << a.At(x, y) << " vs " << b.At(x, y);
    EXPECT_EQ(bad, 0);
}

// Premultiplied BGRA of an ARGB colour.
std::uint32_t Premultiplied(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    auto c = [&](int s) { return ((argb >> s & 0xFF) * a + 127) / 255; };
    return a << 24 | c(16) << 16 | c(8) << 8 | c(0);
}

// Premultiplied top over premultiplied bottom.
std::uint32_t Over(std::uint32_t top, std::uint32_t bottom) {
    const std::uint32_t a = top >> 24;
    std::uint32_t out = 0;
    for (int s = 0; s < 32; s += 8)
        out |= std::min<std::uint32_t>(255, (top >> s & 0xFF) + ((bottom >> s & 0xFF) * (255 - a) + 127) / 255) << s;
    return out;
}

// Skin 104 along the top: outline and highlight, each drawn over the fill, then the fill alone.
void ExpectSkinTop(const Layer& l, int fillUpTo) {
    const std::uint32_t fill = Premultiplied(0xB4FFFFFF);
    int bad = 0;
    for (int x = 3; x <= l.w - 5; ++x) {  // between the corner arcs
        if (ChannelDiff(l.At(x, 0), Over(Premultiplied(0xC8808080), fill)) > 1 && ++bad <= 3)
            ADD_FAILURE() << "outline at " << x << ": " << std::hex << l.At(x, 0);
        if (ChannelDiff(l.At(x, 1), Over(Premultiplied(0xC8FFFFFF), fill)) > 2 && ++bad <= 3)
            ADD_FAILURE() << "highlight at " << x << ": " << std::hex << l.At(x, 1);
    }
    for (int x = 3; x < fillUpTo; ++x)
        if (ChannelDiff(l.At(x, 2), fill) > 1 && ++bad <= 3) ADD_FAILURE() << "fill at " << x;
    EXPECT_EQ(bad, 0);
}

// Only the picture is opaque (the skin is not): inside dest all of it, outside none.
void ExpectOpaqueExactlyIn(const Layer& l, const picture::Rect& dest, int edge = 0) {
    int bad = 0;
    for (int y = 0; y < l.h; ++y)
        for (int x = 0; x < l.w; ++x) {
            const bool inside = x >= dest.x && x < dest.x + dest.width && y >= dest.y && y < dest.y + dest.height;
            // Scaling may leave the picture's outermost pixels partly transparent.
            const bool onEdge = inside && (x < dest.x + edge || x >= dest.x + dest.width - edge ||
                                           y < dest.y + edge || y >= dest.y + dest.height - edge);
            if (onEdge) continue;
            if ((l.Alpha(x, y) == 255) != inside && ++bad <= 3)
                ADD_FAILURE() << "(" << x << ", " << y << ") alpha " << l.Alpha(x, y);
        }
    EXPECT_EQ(bad, 0);
}

class PictureLayer : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput in;
        if (!token) {
            ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &in, nullptr), Gdiplus::Ok);
        }
    }
};

}  // namespace

TEST_F(PictureLayer, DecodesTheBackgroundOnceAsOneStillFrame) {
    DecodedPicture picture(Background());
    ASSERT_FALSE(picture.Empty());
    EXPECT_EQ(picture.size().width, 419);
    EXPECT_EQ(picture.size().height, 317);
    EXPECT_EQ(picture.frameCount(), 1);
    EXPECT_TRUE(picture.SelectFrame(1));
    EXPECT_FALSE(picture.SelectFrame(2));
}

TEST_F(PictureLayer, FrameCountIsAlongTheTimeDimension) {
    DecodedPicture still(Gif(1)), animated(Gif(3));
    ASSERT_FALSE(still.Empty());
    ASSERT_FALSE(animated.Empty());
    EXPECT_EQ(still.frameCount(), 1);
    EXPECT_EQ(animated.frameCount(), 3);
    EXPECT_TRUE(animated.SelectFrame(3));
    EXPECT_FALSE(animated.SelectFrame(4));
    EXPECT_FALSE(animated.SelectFrame(0));
}

TEST_F(PictureLayer, StoredDataFitsAt8And3OverTheSkin) {
    DecodedPicture picture(Background());
    const Layer l = Render(&picture, picture::kDrawFitted);
    ASSERT_EQ(l.px.size(), static_cast<size_t>(kW) * kH);
    const picture::Rect dest{8, 3, 383, 290};
    ExpectOpaqueExactlyIn(l, dest, 1);
    ExpectSkinTop(l, 8);
    // The picture itself, scaled as GDI+ scales it with its default interpolation (which may leave
    // the outermost pixels to what lies below).
    ExpectEqualIn(l, Reference(picture, dest, {0, 0, 419, 317}), {9, 4, 381, 288}, 0);
    // Beside and below it, the skin's translucent fill.
    EXPECT_LE(ChannelDiff(l.At(5, 150), Premultiplied(0xB4FFFFFF)), 1);
    EXPECT_LE(ChannelDiff(l.At(393, 150), Premultiplied(0xB4FFFFFF)), 1);
    EXPECT_LE(ChannelDiff(l.At(200, 293), Premultiplied(0xB4FFFFFF)), 1);
}

TEST_F(PictureLayer, DrawModesZeroAndOne) {
    DecodedPicture picture(Background());
    const picture::Rect inner{3, 3, 394, 290};
    const struct {
        std::int32_t mode;
        picture::Rect source;
    } cases[] = {{picture::kDrawUnscaled, {0, 0, 394, 290}}, {picture::kDrawStretched, {0, 0, 419, 317}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const Layer l = Render(&picture, c.mode);
        ExpectOpaqueExactlyIn(l, inner, c.mode == picture::kDrawStretched ? 1 : 0);
        ExpectEqualIn(l, Reference(picture, inner, c.source), inner, 0);
    }
}

TEST_F(PictureLayer, SmallPictureAtItsOwnSizeCentred) {
    DecodedPicture picture(Bmp(100, 50, 200, 10, 10));
    ASSERT_FALSE(picture.Empty());
    const Layer l = Render(&picture, picture::kDrawFitted);
    ExpectOpaqueExactlyIn(l, {150, 123, 100, 50});
    EXPECT_EQ(l.At(200, 140), 0xFFC80A0Au);
}

TEST_F(PictureLayer, NoPictureGivesTheSkinAlone) {
    const std::vector<std::uint8_t> whole = Background();
    const std::vector<std::vector<std::uint8_t>> cases = {
        {}, FileBytes(QM_SOURCE_DIR "/tests/win/picture/undecodable.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 0, 16},
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + 600)};
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        DecodedPicture picture(cases[i]);
        if (!picture.Empty()) continue;  // a truncated JPEG may still decode in part: then it is a picture
        const Layer l = Render(&picture, picture::kDrawFitted);
        ExpectOpaqueExactlyIn(l, {0, 0, 0, 0});
        ExpectSkinTop(l, kW - 4);
        EXPECT_LE(ChannelDiff(l.At(200, 150), Premultiplied(0xB4FFFFFF)), 1);
        EXPECT_EQ(l.At(kW - 1, kH - 1) >> 24, 0u) << "outside the rounded corner";
    }
    DecodedPicture text(cases[1]);
    EXPECT_TRUE(text.Empty());
    EXPECT_EQ(text.frameCount(), 0);
}

TEST_F(PictureLayer, CornerSizeClipsThePicture) {
    DecodedPicture picture(Bmp(394, 290, 0, 0, 255));
    const Layer none = Render(&picture, picture::kDrawFitted, 0);
    const Layer rounded = Render(&picture, picture::kDrawFitted, 40);
    const Layer ellipse = Render(&picture, picture::kDrawFitted, 2001);
    EXPECT_EQ(none.Alpha(3, 3), 255);
    EXPECT_LT(rounded.Alpha(3, 3), 255);
    EXPECT_EQ(rounded.Alpha(30, 3), 255);   // past the corner's 20-pixel radius
    EXPECT_EQ(rounded.Alpha(3, 150), 255);
    EXPECT_LT(ellipse.Alpha(30, 3), 255);
    EXPECT_EQ(ellipse.Alpha(200, 6), 255);
    EXPECT_EQ(ellipse.Alpha(7, 148), 255);
    EXPECT_LT(ellipse.Alpha(10, 20), 255);
}

TEST_F(PictureLayer, SizesWithoutRoomStayEmptyOrSkinOnly) {
    DecodedPicture picture(Background());
    EXPECT_TRUE(Render(&picture, picture::kDrawFitted, 0, 0, 0).px.empty());
    EXPECT_TRUE(Render(&picture, picture::kDrawFitted, 0, -5, 10).px.empty());
    EXPECT_TRUE(Render(&picture, picture::kDrawFitted, 0, 100000, 100000).px.empty());
    const Layer tiny = Render(&picture, picture::kDrawFitted, 0, 6, 6);
    ASSERT_EQ(tiny.px.size(), 36u);
    ExpectOpaqueExactlyIn(tiny, {0, 0, 0, 0});
}

// A benchmark, not a test of speed: what one drawing of the layer costs (it happens only at
// creation, at a new size and when a property is set; a redraw of the window reuses it).
TEST_F(PictureLayer, BenchmarkRender) {
    DecodedPicture picture(Background());
    Render(&picture, picture::kDrawFitted);
    for (std::int32_t mode : {0, 1, 2}) {
        const auto start = std::chrono::steady_clock::now();
        constexpr int kRuns = 5;
        for (int i = 0; i < kRuns; ++i) Render(&picture, mode);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("[ bench    ] picture layer 400 x 296, draw mode %d: %.1f ms per drawing\n", mode, ms / kRuns);
    }
}
