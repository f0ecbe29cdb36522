// The background picture on the screen, through the probe: the real program and test programs.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "probe.h"

namespace {

const wchar_t kWindowClass[] = L"QuillmoorRunTimeWindow";
constexpr DWORD kRunTimeErrorExit = 0xFFFFFFFF;
constexpr int kFirstPictureRow = 187, kLastPictureRow = 475, kFirstColumn = 3, kLastColumn = 381;

std::wstring PictureApp(const char* variant = "picture_app") {
    return probe::PathFromEnv("QM_BIN_DIR") + L"\\tests\\win\\picture\\" + probe::WindowsPath(variant) + L".exe";
}

int ChannelDiff(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)));
    return d;
}

// An ARGB colour composed over an opaque 0x00RRGGBB background.
std::uint32_t Over(std::uint32_t argb, std::uint32_t background) {
    const int a = argb >> 24;
    std::uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const int c = argb >> s & 0xFF, b = background >> s & 0xFF;
        out |= static_cast<std::uint32_t>((c * a + b * (255 - a) + 127) / 255) << s;
    }
    return out;
}

// The background picture as GDI+ draws it w x h (its own size unless given), as 0x00RRGGBB.
struct Picture {
    std::vector<std::uint32_t> px;
    int w = 0, h = 0;
    std::uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; }
};
Picture Background(int w = 419, int h = 317) {
    static ULONG_PTR token = 0;
    if (!token) {
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&token, &in, nullptr);
    }
    Picture p;
    Gdiplus::Bitmap source((std::wstring(probe::WindowsPath(QM_SOURCE_DIR)) + L"\\resources\\background.jpg").c_str());
    if (source.GetLastStatus() != Gdiplus::Ok) return p;
    Gdiplus::Bitmap target(w, h, PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics g(&target);
        g.DrawImage(&source, Gdiplus::Rect(0, 0, w, h), 0, 0, 419, 317, Gdiplus::UnitPixel);
    }
    Gdiplus::BitmapData data;
    Gdiplus::Rect all(0, 0, w, h);
    if (target.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return p;
    p.w = w;
    p.h = h;
    p.px.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&p.px[static_cast<size_t>(y) * w], static_cast<BYTE*>(data.Scan0) + y * data.Stride, w * 4);
    target.UnlockBits(&data);
    return p;
}

// A program's window as it shows once painted; closes the program (exit 0) afterwards.
struct Shown {
    probe::Process process;
    HWND window = nullptr;
    probe::Capture capture;

    explicit Shown(const std::wstring& exe, const std::wstring& args = L"") {
        EXPECT_TRUE(process.Start(exe, args));
        window = process.WaitForWindow(kWindowClass);
        if (!window) return;
        probe::MoveMouse(2, 2);  // off the window, so that no control button shows its hover look
        probe::Pause(600);       // the composed window reaches the screen shortly after it is shown
        capture = probe::CaptureWindow(window);
    }
    void Close() {
        if (!window) return;
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(process.Wait(), 0u);
        window = nullptr;
    }
    ~Shown() { Close(); }
};

// Rows 184 to 186 in columns 3 to 381: the outline and the highlight (each drawn over the fill),
// then the fill alone, over the frame's background.
void ExpectSkinRows(const probe::Capture& c) {
    const std::uint32_t fill = Over(0xB4FFFFFF, c.At(100, 183));
    int bad = 0;
    for (int x = kFirstColumn; x <= kLastColumn; ++x) {
        if (ChannelDiff(c.At(x, 184), Over(0xC8808080, fill)) > 2 && ++bad <= 3) ADD_FAILURE() << "outline at " << x;
        if (ChannelDiff(c.At(x, 185), Over(0xC8FFFFFF, fill)) > 2 && ++bad <= 3) ADD_FAILURE() << "highlight at " << x;
        if (ChannelDiff(c.At(x, 186), fill) > 2 && ++bad <= 3) ADD_FAILURE() << "fill at " << x;
    }
    EXPECT_EQ(bad, 0);
}

// The window's pixels from column 3 and row 187 up to (lastX, lastY) are the picture's, offset by (dx, dy).
int CountPictureMismatches(const probe::Capture& c, const Picture& p, int dx, int dy, int lastX = kLastColumn,
                           int lastY = kLastPictureRow) {
    int bad = 0;
    for (int y = kFirstPictureRow; y <= lastY; ++y)
        for (int x = kFirstColumn; x <= lastX; ++x)
            if (ChannelDiff(c.At(x, y), p.At(x + dx, y + dy)) > 2 && ++bad <= 5)
                ADD_FAILURE() << "window (" << x << ", " << y << "): " << std::hex << c.At(x, y) << ", picture "
                              << p.At(x + dx, y + dy);
    return bad;
}

}  // namespace

TEST(BackgroundPicture, SkinRowsThenThePictureFittedBelowTheCaption) {
    Shown app(probe::PathFromEnv("QM_APP"));
    ASSERT_NE(app.window, nullptr);
    ASSERT_EQ(app.capture.width(), 385);
    ASSERT_EQ(app.capture.height(), 479);
    app.capture.SavePng(probe::PathFromEnv("QM_BIN_DIR") + L"\\tests\\win\\picture\\quillmoor.png");
    ExpectSkinRows(app.capture);
    // The picture is fitted to 383 x 290 at window (0, 187).
    const Picture fitted = Background(383, 290);
    ASSERT_EQ(fitted.w, 383);
    EXPECT_EQ(CountPictureMismatches(app.capture, fitted, 0, -kFirstPictureRow), 0);
}

TEST(BackgroundPicture, NothingOfThePictureControlOutsideTheFramesClientRegion) {
    probe::Capture with, without;
    {
        Shown app(probe::PathFromEnv("QM_APP"));
        ASSERT_NE(app.window, nullptr);
        with = app.capture;
    }
    {
        Shown frameOnly(PictureApp(), L"frame-only");
        ASSERT_NE(frameOnly.window, nullptr);
        without = frameOnly.capture;
    }
    ASSERT_EQ(with.width(), without.width());
    ASSERT_EQ(with.height(), without.height());
    int bad = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const bool inClient = x >= 3 && x < 382 && y >= 30 && y < 476;
            const bool inControl = y >= 184;
            if (inControl && inClient) continue;
            // The caption band, everything above the control, and the outer 3 pixels are the frame's own.
            if (with.At(x, y) != without.At(x, y) && ++bad <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << with.At(x, y) << " vs frame alone "
                              << without.At(x, y);
        }
    EXPECT_EQ(bad, 0);
}

TEST(BackgroundPicture, UndecodablePictureShowsTheSkinAloneAndRunsOn) {
    Shown app(PictureApp(), L"undecodable");
    ASSERT_NE(app.window, nullptr);
    ExpectSkinRows(app.capture);
    const std::uint32_t fill = Over(0xB4FFFFFF, app.capture.At(100, 183));
    int bad = 0;
    for (int y = kFirstPictureRow; y <= kLastPictureRow; ++y)
        for (int x = kFirstColumn; x <= kLastColumn; ++x)
            if (ChannelDiff(app.capture.At(x, y), fill) > 2 && ++bad <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << app.capture.At(x, y);
    EXPECT_EQ(bad, 0);
    probe::Pause(500);
    EXPECT_TRUE(app.process.Running());
    EXPECT_EQ(app.process.WaitForMessageBox(200), nullptr);
}

TEST(BackgroundPicture, PropertyWriteRepaintsInTheNewDrawMode) {
    Shown app(PictureApp(), L"draw-mode-0");
    ASSERT_NE(app.window, nullptr);
    ExpectSkinRows(app.capture);
    // Unscaled at the inner area's origin, control (3, 3): window column 3 is the picture's column 8.
    const Picture own = Background();
    ASSERT_EQ(own.w, 419);
    EXPECT_EQ(CountPictureMismatches(app.capture, own, 5, -kFirstPictureRow), 0);
}

TEST(BackgroundPicture, ResizedControlFitsThePictureAgain) {
    Shown app(PictureApp(), L"resize");
    ASSERT_NE(app.window, nullptr);
    // 200 x 150 at (-8, 184): inner area 194 x 144, ratio 2201, the picture 190 x 144 at (5, 3) in
    // the control, so at window (-3, 187); the skin's bottom rows are 331 to 333.
    const Picture fitted = Background(190, 144);
    ASSERT_EQ(fitted.w, 190);
    EXPECT_EQ(CountPictureMismatches(app.capture, fitted, 3, -kFirstPictureRow, 185, 330), 0);
    const std::uint32_t background = app.capture.At(100, 183);
    const std::uint32_t fill = Over(0xB4FFFFFF, background);
    EXPECT_LE(ChannelDiff(app.capture.At(100, 331), fill), 2) << "fill below the picture";
    EXPECT_LE(ChannelDiff(app.capture.At(100, 332), Over(0xC8FFFFFF, fill)), 2) << "bottom highlight";
    EXPECT_LE(ChannelDiff(app.capture.At(100, 333), Over(0xC8808080, background)), 2) << "bottom outline";
    for (const POINT p : {POINT{100, 340}, POINT{300, 200}, POINT{300, 400}})
        EXPECT_EQ(app.capture.At(p.x, p.y), background) << "the frame alone at " << p.x << ", " << p.y;
}

TEST(BackgroundPicture, DamagedSettingsBlockFailsTheLoad) {
    probe::Process p;
    ASSERT_TRUE(p.Start(PictureApp("picture_app_damaged"), L"undecodable"));
    HWND box = p.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(probe::MessageBoxText(box), L"运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n");
    probe::PressOk(box);
    EXPECT_EQ(p.Wait(), kRunTimeErrorExit);
}

TEST(BackgroundPicture, PressOnThePictureDoesNotMoveTheWindow) {
    Shown app(probe::PathFromEnv("QM_APP"));
    ASSERT_NE(app.window, nullptr);
    RECT before;
    GetWindowRect(app.window, &before);
    const int x = before.left + 200, y = before.top + 300;
    probe::PressMouse(x, y);
    for (int i = 1; i <= 8; ++i) {
        probe::MoveMouse(x + 5 * i, y + 5 * i);
        probe::Pause(30);
    }
    probe::ReleaseMouse(x + 40, y + 40);
    probe::Pause(300);
    RECT after;
    GetWindowRect(app.window, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_TRUE(app.process.Running());
}

// A benchmark, not a test of speed: a repaint of the window with the picture present copies the
// composed window; the picture is neither decoded nor scaled again.
TEST(BackgroundPicture, BenchmarkRedrawWithThePicture) {
    Shown app(probe::PathFromEnv("QM_APP"));
    ASSERT_NE(app.window, nullptr);
    constexpr int kRuns = 50;
    const DWORD start = GetTickCount();
    for (int i = 0; i < kRuns; ++i)
        RedrawWindow(app.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const DWORD ms = GetTickCount() - start;
    std::printf("[ bench    ] %d repaints of the main window with the picture: %.2f ms each\n", kRuns,
                static_cast<double>(ms) / kRuns);
    EXPECT_TRUE(app.process.Running());
}
