// The frame under Wine, through the probe: its look on the screen, the mouse, titles and limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame_art.h"
#include "frame_layout.h"
#include "probe.h"

namespace {

// The same class name serves the application under QM_APP and the frame program, so AppRun can
// find the window of either.
const wchar_t kWindowClass[] = L"QuillmoorRunTimeWindow";
constexpr std::uint32_t kMinimiseHover = 0x6FD7FF, kCloseHover = 0xFF7251;

std::wstring FrameApp() { return probe::PathFromEnv("QM_BIN_DIR") + L"\\tests\\win\\frame\\frame_app.exe"; }

// Channel 0 is the lowest byte: for 0xFF7251 the channels 0, 1 and 2 are 0x51, 0x72 and 0xFF. The
// top byte is not looked at by Near or Dark, so an alpha value there does not matter.
int Channel(std::uint32_t p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); }
// The tolerance holds for each channel by itself, not for their sum: with tol 3, a pixel that is
// off by 3 in all three channels still passes.
bool Near(std::uint32_t a, std::uint32_t b, int tol) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(Channel(a, c) - Channel(b, c)) > tol) return false;
    return true;
}
bool Dark(std::uint32_t p) { return Channel(p, 0) < 90 && Channel(p, 1) < 90 && Channel(p, 2) < 90; }

// The frame's layer without its title, as the window shows it (premultiplied over black).
frame::Image FrameWithoutTitle(int w, int h) {
    frame::Image layer(w, h);
    // The background is two pixels smaller each way and placed at (1, 1), 383 by 477 for the
    // normal window, so the outer outline lies over nothing and only the inner one over the
    // background.
    frame::DrawOver(layer, frame::ComposedBackground(frame::BackgroundPicture(), w - 2, h - 2), 1, 1, {0, 0, w, h});
    frame::DrawOutlines(layer, 0x96808080, 0x8CFFFFFF);
    // Only the button positions are used from this layout, so no title is given. The glyphs below
    // must stand in the order of c.buttons: minimise, maximise, close.
    const frame::Caption c = frame::LayOut(w, frame::Options{}, false, {}, 0);
    const frame::Glyph glyphs[3] = {frame::Glyph::Minimise, frame::Glyph::Maximise, frame::Glyph::Close};
    for (int i = 0; i < 3; ++i)
        frame::DrawOver(layer, frame::ButtonImage(glyphs[i], frame::Look::Normal), c.buttons[i].left, 0, {0, 0, w, h});
    frame::DrawOver(layer, frame::Scaled(frame::IconPicture(), 16, 16), 5, 5, {0, 0, w, h});
    return layer;
}

// A started program with its window found and first painted.
struct AppRun {
    probe::Process process;
    std::wstring log = probe::TempFile(L"fr");
    HWND window = nullptr;
    // EXPECT is used because gtest's ASSERT macros return from the function and cannot stand in a
    // constructor. A failed start is therefore recorded and the test goes on with whatever window
    // was found, perhaps null.
    explicit AppRun(const std::wstring& exe, const std::wstring& mode = L"") {
        // Removes any file under this name first, so the log read later holds only the lines of
        // this run.
        DeleteFileW(log.c_str());
        EXPECT_TRUE(process.Start(exe, mode, {{L"QM_TEST_LOG", log}}));
        window = process.WaitForWindow(kWindowClass);
        EXPECT_NE(window, nullptr);
        probe::MoveMouse(2, 2);  // off the window
        probe::Pause(400);
    }
    // Tests may have closed the window already, hence the IsWindow check. WM_CLOSE is posted, not
    // sent, so a busy program cannot block the test here, and the log is deleted only after
    // waiting for the program, which may still write to it.
    ~AppRun() {
        if (window && IsWindow(window)) PostMessageW(window, WM_CLOSE, 0, 0);
        process.Wait(5000);
        DeleteFileW(log.c_str());
    }
    RECT Rect() const { return probe::Inspect(window).rect; }
    // Turns window coordinates into screen coordinates. They serve as client coordinates too,
    // because the frame leaves no non-client area. The rectangle is read afresh on each call, so
    // the result follows a window that was moved or sized.
    POINT At(int x, int y) const {
        const RECT r = Rect();
        return {r.left + x, r.top + y};
    }
    // Each call captures the whole window; for many pixels of one moment, take a single capture
    // and read from that.
    std::uint32_t Pixel(int x, int y) const { return probe::CaptureWindow(window).At(x, y); }
    // Waits for a pixel to satisfy pred (drawing outside WM_PAINT reaches the screen a little later).
    template <typename Pred>
    bool PixelBecomes(int x, int y, Pred pred) const {
        return probe::WaitUntil([&] { return pred(Pixel(x, y)); }, 2000);
    }
    // Two steps: under load Wine sometimes holds back a lone pointer move until the next input.
    void Move(int x, int y) const {
        const POINT p = At(x, y);
        probe::MoveMouse(p.x - 1, p.y);
        probe::Pause(30);
        probe::MoveMouse(p.x, p.y);
    }
    void Press(int x, int y) const { const POINT p = At(x, y); probe::PressMouse(p.x, p.y); }
    void Release(int x, int y) const { const POINT p = At(x, y); probe::ReleaseMouse(p.x, p.y); }
    void Click(int x, int y) const {
        Move(x, y);
        probe::Pause(100);
        const POINT p = At(x, y);
        probe::Click(p.x, p.y);
        probe::Pause(300);
    }
    std::vector<std::string> Log() const { return probe::ReadLog(log); }
    // The system carries the structure of WM_GETMINMAXINFO across the process boundary and back,
    // so a local variable will do. It starts zeroed, so a field the window leaves alone reads as
    // 0.
    MINMAXINFO Limits() const {
        MINMAXINFO mmi = {};
        SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        return mmi;
    }
};

// The title's dark pixels in the caption band, below the outlines.
struct Ink {
    // The extremes start the wrong way round so that the first dark pixel sets all four. right
    // stays -1 when none is found, which is what any() tests; check it before using the other
    // fields.
    int left = 100000, right = -1, top = 100000, bottom = -1;
    bool any() const { return right >= 0; }
};
// Scans columns fromX to toX - 1 and rows fromY to 29. The usual range of 22 to 290 begins after
// the icon, which covers columns 5 to 20, and ends where the minimise button starts.
Ink TitleInk(const probe::Capture& cap, int fromX, int toX, int fromY = 2) {
    Ink ink;
    for (int y = fromY; y < 30; ++y)
        for (int x = fromX; x < toX; ++x)
            if (Dark(cap.At(x, y))) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

}  // namespace

TEST(FrameLook, AttachingTakesTheCaptionAndLeavesTheWindowTextEmpty) {
    AppRun run(probe::PathFromEnv("QM_APP"));
    const probe::WindowInfo info = probe::Inspect(run.window);
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME; comparing the masked value with
    // 0 requires both to be gone.
    EXPECT_EQ(info.style & WS_CAPTION, 0u);
    EXPECT_EQ(info.style & (WS_SYSMENU | WS_MINIMIZEBOX), static_cast<DWORD>(WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(info.exStyle & WS_EX_LAYERED, 0u);
    EXPECT_EQ(info.text, L"");
    EXPECT_EQ(info.rect.right - info.rect.left, 385);
    EXPECT_EQ(info.rect.bottom - info.rect.top, 479);
    RECT client;
    GetClientRect(run.window, &client);
    EXPECT_EQ(client.right, 385) << "no non-client area";
    EXPECT_EQ(client.bottom, 479);
    // WM_NCHITTEST takes screen coordinates, hence At. Both the caption band and the very corner
    // must answer HTCLIENT: the frame gets moving, sizing and its buttons as client mouse messages
    // instead of leaving them to the system's own caption and borders.
    const POINT inside = run.At(150, 15);
    EXPECT_EQ(SendMessageW(run.window, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
    const POINT edge = run.At(0, 0);
    EXPECT_EQ(SendMessageW(run.window, WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), HTCLIENT);
}

TEST(FrameLook, TitleIsDrawnFromX26InTheCaptionBand) {
    AppRun run(probe::PathFromEnv("QM_APP"));
    const Ink ink = TitleInk(probe::CaptureWindow(run.window), 22, 290);
    ASSERT_TRUE(ink.any());
    // The title's image starts 5 pixels after the icon's right edge at 21. The bounds are loose
    // because where the first dark pixel falls depends on the font.
    EXPECT_GE(ink.left, 26);
    EXPECT_LE(ink.left, 31);  // the text layout keeps a little leading space
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + 17);
    // "Quillmoor", not a longer default title: it ends within its own image.
    EXPECT_LT(ink.right, 26 + 75);
    EXPECT_GT(ink.right, 26 + 40);
}

TEST(FrameLook, RegionCutsTheCornersAndIsSetAgainAtEverySize) {
    AppRun run(probe::PathFromEnv("QM_APP"));
    // GetWindowRgn copies into a region that must already exist. The copy does not follow the
    // window, so it is fetched again after the size change, and the test has to delete it itself.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(run.window, rgn), ERROR);
    // Takes its points from rgn as last fetched. A region's box excludes its right and bottom
    // edges, so they equal w and h. The corner pixel itself must be cut, while pixels 3 along an
    // edge from it must still belong to the window.
    auto expectCorners = [&](int w, int h) {
        RECT box;
        GetRgnBox(rgn, &box);
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.top, 0);
        EXPECT_EQ(box.right, w);
        EXPECT_EQ(box.bottom, h);
        for (const POINT& p : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}})
            EXPECT_FALSE(PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y << " cut";
        for (const POINT& p : {POINT{3, 0}, POINT{0, 3}, POINT{w - 4, 0}, POINT{w - 1, h - 4}, POINT{w / 2, h / 2}})
            EXPECT_TRUE(PtInRegion(rgn, p.x, p.y)) << p.x << "," << p.y;
    };
    expectCorners(385, 479);
    // The screen shows what lies behind a cut corner.
    const RECT r = run.Rect();
    // A 3 by 3 capture with the window's corner pixel in the middle: (1, 1) is the cut corner and
    // (0, 0) the screen just outside. They match only if the cut lets the desktop through, and if
    // the desktop has one colour there.
    const probe::Capture corner(RECT{r.left - 1, r.top - 1, r.left + 2, r.top + 2});
    EXPECT_TRUE(Near(corner.At(1, 1), corner.At(0, 0), 3));
    SetWindowPos(run.window, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    probe::Pause(300);
    ASSERT_NE(GetWindowRgn(run.window, rgn), ERROR);
    expectCorners(500, 300);
    DeleteObject(rgn);
}

TEST(FrameLook, PaintsBackgroundOutlinesButtonsAndIconAndClipsThePicture) {
    AppRun run(probe::PathFromEnv("QM_APP"));
    // Computed from the same art and layout functions as the frame uses, so this checks how the
    // pieces are placed and composed, not the pictures themselves. As the title is missing from
    // it, the points compared below must stay clear of the title.
    const frame::Image expected = FrameWithoutTitle(385, 479);
    const probe::Capture cap = probe::CaptureWindow(run.window);
    auto expect = [&](int x, int y) {
        const std::uint32_t want = expected.At(x, y) & 0xFFFFFF;
        EXPECT_TRUE(Near(cap.At(x, y), want, 3)) << x << "," << y << ": " << std::hex << cap.At(x, y) << " want " << want;
    };
    // Outer outline (grey at alpha 150 over nothing) and inner (white at alpha 140 over the background).
    for (int x : {10, 150, 280}) {
        // Rows 0 and 478 are the outer outline, 1 and 477 the inner one.
        expect(x, 0), expect(x, 1), expect(x, 478), expect(x, 477);
    }
    for (int y : {40, 150, 300, 470}) {
        expect(0, y), expect(1, y), expect(2, y), expect(384, y), expect(383, y), expect(382, y);
    }
    // A fixed value beside the computed ones: grey 0x80 at alpha 150 over black is 128 * 150 /
    // 255, about 75, or 0x4B. It would catch a mistake shared by the frame and the expected image.
    EXPECT_TRUE(Near(cap.At(150, 0), 0x4B4B4B, 3));
    // The caption band: icon, buttons, background; the picture (from y 184) is kept off the border.
    for (int x = 0; x < 385; x += 7) expect(x, 25);
    // The three button strips, from column 290 to the right edge, in their normal look; this needs
    // the pointer to be off the window, where AppRun put it.
    for (int y = 0; y < 20; y += 3)
        for (int x = 290; x < 385; x += 5) expect(x, y);
    // The 16 by 16 icon at (5, 5), every second pixel.
    for (int y = 5; y < 21; y += 2)
        for (int x = 5; x < 21; x += 2) expect(x, y);
    for (int y = 184; y < 479; y += 20) expect(1, y), expect(2, y), expect(383, y);
    expect(100, 477);
    // Inside the client region the picture lies over the frame.
    EXPECT_FALSE(Near(cap.At(100, 300), expected.At(100, 300), 3));
}

TEST(FrameLook, ButtonHoverColoursUnderThePointerAndGoneAfterItLeaves) {
    AppRun run(probe::PathFromEnv("QM_APP"));
    // Taken before the pointer comes near, as the colour the button must return to later.
    const std::uint32_t normal = run.Pixel(292, 2);
    EXPECT_FALSE(Near(normal, kMinimiseHover, 8));
    run.Move(300, 10);
    // Only the first look at a new hover state waits for the screen; the checks after it read at
    // once, relying on the button having been drawn in one go.
    EXPECT_TRUE(run.PixelBecomes(292, 2, [](std::uint32_t p) { return Near(p, kMinimiseHover, 2); }));
    EXPECT_TRUE(Near(run.Pixel(317, 19), kMinimiseHover, 2));
    EXPECT_FALSE(Near(run.Pixel(289, 2), kMinimiseHover, 8)) << "strip starts at 290";
    EXPECT_FALSE(Near(run.Pixel(300, 20), kMinimiseHover, 8)) << "strip ends at 19";
    EXPECT_FALSE(Near(run.Pixel(320, 2), kMinimiseHover, 8)) << "only the button under the pointer";
    run.Move(360, 10);
    EXPECT_TRUE(run.PixelBecomes(350, 2, [](std::uint32_t p) { return Near(p, kCloseHover, 2); }));
    // Going straight from one button to the next must also undo the first, not just colour the
    // second.
    EXPECT_TRUE(run.PixelBecomes(292, 2, [&](std::uint32_t p) { return Near(p, normal, 2); }));
    EXPECT_TRUE(Near(run.Pixel(384, 19), kCloseHover, 2));
    // Two ways of leaving are tried: here to another place in the window, which still receives the
    // move, and further down out of the window, where no move message arrives to tell the frame
    // that the pointer has gone.
    run.Move(150, 200);
    EXPECT_TRUE(run.PixelBecomes(350, 2, [](std::uint32_t p) { return !Near(p, kCloseHover, 8); }));
    run.Move(360, 10);
    EXPECT_TRUE(run.PixelBecomes(350, 2, [](std::uint32_t p) { return Near(p, kCloseHover, 2); }));
    probe::MoveMouse(2, 2);  // out of the window altogether
    EXPECT_TRUE(run.PixelBecomes(350, 2, [](std::uint32_t p) { return !Near(p, kCloseHover, 8); }));
}

TEST(FrameMouse, MinimiseMaximiseRestoreWithTheRestoreGlyph) {
    AppRun run(probe::PathFromEnv("QM_APP"));
    const RECT normal = run.Rect();
    // The reference for both glyph comparisons, taken with the pointer off the window so that no
    // hover colour is in it.
    const probe::Capture before = probe::CaptureWindow(run.window);
    run.Click(330, 10);
    ASSERT_TRUE(probe::WaitUntil([&] { return IsZoomed(run.window) != FALSE; }));
    probe::Pause(300);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT max = run.Rect();
    EXPECT_EQ(max.left, work.left);
    EXPECT_EQ(max.top, work.top);
    EXPECT_EQ(max.right, work.right);
    EXPECT_EQ(max.bottom, work.bottom);
    // Buttons at the new top-right corner; the maximise button now shows the restore glyph.
    const int w = max.right - max.left;
    // Takes the pointer off the buttons, since a hover colour would count as a difference and the
    // glyph check would pass without a new glyph.
    run.Move(w / 2, 200);
    probe::Pause(300);
    const probe::Capture zoomed = probe::CaptureWindow(run.window);
    int differ = 0;
    // The maximise button is 28 by 20 and starts 67 from the right edge: 385 - 67 = 318 in the
    // first capture, w - 67 in the maximised one. Both captures are compared pixel by pixel
    // relative to that corner.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 28; ++x)
            if (!Near(zoomed.At(w - 67 + x, y), before.At(318 + x, y), 6)) ++differ;
    EXPECT_GT(differ, 6) << "restore glyph";
    run.Click(w - 67 + 14, 10);
    ASSERT_TRUE(probe::WaitUntil([&] { return !IsZoomed(run.window); }));
    probe::Pause(300);
    const RECT back = run.Rect();
    EXPECT_EQ(back.right - back.left, normal.right - normal.left);
    EXPECT_EQ(back.bottom - back.top, normal.bottom - normal.top);
    run.Move(150, 200);
    probe::Pause(300);
    const probe::Capture again = probe::CaptureWindow(run.window);
    // Back at the normal size the same 28 by 20 pixels must match the first capture without
    // exception, so the restore glyph may not linger.
    differ = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 318; x < 346; ++x)
            if (!Near(again.At(x, y), before.At(x, y), 3)) ++differ;
    EXPECT_EQ(differ, 0) << "maximise glyph again";
    run.Click(300, 10);
    EXPECT_TRUE(probe::WaitUntil([&] { return IsIconic(run.window) != FALSE; }));
}

TEST(FrameMouse, MaximiseOnAMinimisedWindowRestoresIt) {
    AppRun run(probe::PathFromEnv("QM_APP"));
    run.Click(300, 10);
    ASSERT_TRUE(probe::WaitUntil([&] { return IsIconic(run.window) != FALSE; }));
    // Not reachable by the pointer: the button's press and release as messages.
    PostMessageW(run.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(330, 10));
    // The posted positions are client coordinates of the maximise button at the normal size, which
    // the frame must still recognise while the window is minimised.
    PostMessageW(run.window, WM_LBUTTONUP, 0, MAKELPARAM(330, 10));
    EXPECT_TRUE(probe::WaitUntil([&] { return !IsIconic(run.window); }));
    probe::Pause(300);
    // Restoring must end at the normal size; a button that simply maximised would also have made
    // the window no longer minimised.
    EXPECT_FALSE(IsZoomed(run.window));
}

TEST(FrameMouse, HoverIsGoneAfterMinimiseAndRestore) {
    AppRun run(probe::PathFromEnv("QM_APP"));
    run.Click(300, 10);
    ASSERT_TRUE(probe::WaitUntil([&] { return IsIconic(run.window) != FALSE; }));
    // The pointer is taken away while the window is minimised, so the frame sees no move from the
    // button to elsewhere and must have dropped the hover by itself.
    probe::MoveMouse(2, 2);
    // The asynchronous form does not wait for the other process's window thread, so the result has
    // to be polled for.
    ShowWindowAsync(run.window, SW_RESTORE);
    ASSERT_TRUE(probe::WaitUntil([&] { return !IsIconic(run.window); }));
    probe::Pause(400);
    EXPECT_FALSE(Near(run.Pixel(292, 2), kMinimiseHover, 8));
}

TEST(FrameMouse, CloseEndsTheProgramWithStatusZeroAfterTheEndHook) {
    AppRun run(FrameApp(), L"normal");
    run.Click(150, 200);  // neither band, caption nor button: reported as the frame's mouse events
    run.Click(365, 10);
    // Waiting for the exit first also makes the log complete before it is read. The end hook must
    // come last, after the click that closed the window.
    EXPECT_EQ(run.process.Wait(), 0u);
    const auto log = run.Log();
    EXPECT_EQ(log, (std::vector<std::string>{"mouse-down", "mouse-up", "button-down", "button-up", "button-click",
                                             "end-hook"}));
}

TEST(FrameMouse, SizingCursorsAlongTheBand) {
    AppRun run(FrameApp(), L"cursors");
    // In this mode the program moves the pointer itself and then destroys its window, so the test
    // only waits. The entries must keep the order of the points in LogCursors. At 300,2 the band
    // wins over the minimise button; at 300,10, below the band, the button has the arrow.
    EXPECT_EQ(run.process.Wait(), 0u);
    EXPECT_EQ(run.Log(), (std::vector<std::string>{
                             "200,2=ns", "200,476=ns", "1,200=we", "383,200=we", "1,1=nwse", "383,477=nwse",
                             "383,1=nesw", "1,477=nesw", "300,2=ns", "200,200=arrow", "300,10=arrow",
                             "200,2=arrow",  // maximised: no band
                             "end-hook"}));
}

TEST(FrameMouse, OwnPropertiesHoldTheirDefaultsAndTheTitle) {
    AppRun run(FrameApp(), L"read-back");
    const std::vector<std::string> log = run.Log();
    // One entry for each index from 8 to 36, in the order OnCreated logs them. Index 33 holds a
    // text address, which would differ between runs, so its text is compared instead. The values
    // of p9 and p10 are the outline colours FrameWithoutTitle draws with; change them together.
    const std::vector<std::string> expected = {
        "p8=00000000",  "p9=96808080",  "p10=8CFFFFFF", "p11=00000000", "p12=00000000", "p13=00000000",
        "p14=00000000", "p15=00000001", "p16=00000001", "p17=00000001", "p18=00000001", "p19=00000001",
        "p20=00000000", "p21=00000000", "p22=00000000", "p23=000000FF", "p24=00000000", "p25=00000000",
        "p26=00000000", "p27=000000FF", "p28=FFFFFFFF", "p29=FFFFFFFF", "p30=FFFFFFFF", "p31=FFFFFFFF",
        "p32=00000000", "title=Quillmoor", "p34=00000000", "p35=00000000", "p36=00000000",
    };
    EXPECT_EQ(log, expected);
}

TEST(FrameMouse, ReleaseOutsideOrOverAnotherButtonDoesNothing) {
    AppRun run(FrameApp(), L"normal");
    run.Move(365, 10);
    probe::Pause(100);
    // A button pressed keeps the release: let go over the client area at (150, 200), it is
    // reported as button-up, not mouse-up, and there is no click.
    run.Press(365, 10);
    probe::Pause(100);
    run.Move(150, 200);
    probe::Pause(100);
    run.Release(150, 200);
    probe::Pause(300);
    run.Move(300, 10);
    probe::Pause(100);
    // The second press starts on minimise and ends on close. Neither may act, so below the window
    // must still exist and not be minimised.
    run.Press(300, 10);
    probe::Pause(100);
    run.Move(365, 10);
    probe::Pause(100);
    run.Release(365, 10);
    probe::Pause(500);
    EXPECT_TRUE(IsWindow(run.window));
    EXPECT_FALSE(IsIconic(run.window));
    EXPECT_EQ(run.Log(), (std::vector<std::string>{"button-down", "button-up", "button-down", "button-up"}));
}

TEST(FrameMouse, AReleaseHandlerThatClosesTheWindowStopsTheClick) {
    AppRun run(FrameApp(), L"close-on-up");
    // This clicks minimise, so the window can only be closed by the handler. The frame must notice
    // after button-up that its window is gone and neither report the click nor go on to minimise.
    run.Click(300, 10);
    EXPECT_EQ(run.process.Wait(), 0u);
    EXPECT_EQ(run.Log(), (std::vector<std::string>{"button-down", "button-up", "end-hook"}));
}

TEST(FrameMouse, EdgeBandSizesOverButtonsUnlessMaximised) {
    AppRun run(FrameApp(), L"normal");
    // The top band over the minimise button: sizing, not the button.
    run.Move(300, 2);
    probe::Pause(100);
    run.Press(300, 2);
    probe::Pause(200);
    run.Release(300, 2);
    probe::Pause(400);
    EXPECT_FALSE(IsIconic(run.window));
    // The right band over the close button: dragged, it sizes the window.
    const RECT before = run.Rect();
    run.Move(383, 10);
    probe::Pause(100);
    run.Press(383, 10);
    probe::Pause(100);
    for (int i = 1; i <= 3; ++i) {
        // Positions count from the rectangle before the drag: its left and top edges stay put
        // while the right one follows the pointer, 10 pixels at a time up to 30.
        probe::MoveMouse(before.left + 383 + 10 * i, before.top + 10);
        probe::Pause(80);
    }
    // Under load the system's sizing loop can lag behind the pointer: let it catch up before the release.
    probe::WaitUntil([&] { return run.Rect().right - run.Rect().left == 385 + 30; }, 3000);
    probe::ReleaseMouse(before.left + 413, before.top + 10);
    probe::Pause(400);
    ASSERT_TRUE(IsWindow(run.window));
    EXPECT_EQ(run.Rect().right - run.Rect().left, 385 + 30);
    // Neither band press may reach the program as a button or a mouse event, even though both lay
    // over a button.
    EXPECT_EQ(run.Log(), std::vector<std::string>{});
    // The buttons keep to the new top-right corner.
    run.Move(415 - 20, 10);
    EXPECT_TRUE(run.PixelBecomes(415 - 37, 2, [](std::uint32_t p) { return Near(p, kCloseHover, 2); }));
    // Maximised: the same place works the button.
    ShowWindowAsync(run.window, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(probe::WaitUntil([&] { return IsZoomed(run.window) != FALSE; }));
    probe::Pause(300);
    const int w = run.Rect().right - run.Rect().left;
    // The minimise button starts 95 from the right edge, 290 at the normal width. Row 2 belonged
    // to the sizing band before; maximised there is no band, so the click reaches the button and
    // all three events are logged.
    run.Click(w - 95 + 10, 2);
    EXPECT_TRUE(probe::WaitUntil([&] { return IsIconic(run.window) != FALSE; }));
    EXPECT_EQ(run.Log(), (std::vector<std::string>{"button-down", "button-up", "button-click"}));
}

TEST(FrameMouse, CaptionDragMovesTheWindowButNotWhileMaximised) {
    AppRun run(FrameApp(), L"normal");
    const RECT before = run.Rect();
    run.Move(150, 15);
    probe::Pause(100);
    run.Press(150, 15);
    probe::Pause(100);
    for (int i = 1; i <= 4; ++i) {
        // Four steps of 10 across and 8 down end at (190, 47), the point of the release, so the
        // window must have moved by exactly 40 and 32.
        probe::MoveMouse(before.left + 150 + 10 * i, before.top + 15 + 8 * i);
        probe::Pause(60);
    }
    probe::ReleaseMouse(before.left + 190, before.top + 47);
    probe::Pause(400);
    const RECT after = run.Rect();
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 32);
    // A double-click on the caption band does nothing.
    const POINT p = run.At(150, 15);
    // Two clicks with no pause between them, so that the system can take them as a double-click;
    // At was called again because the window has moved.
    probe::Click(p.x, p.y);
    probe::Click(p.x, p.y);
    probe::Pause(400);
    EXPECT_FALSE(IsZoomed(run.window));

    ShowWindowAsync(run.window, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(probe::WaitUntil([&] { return IsZoomed(run.window) != FALSE; }));
    probe::Pause(300);
    const RECT max = run.Rect();
    run.Move(150, 15);
    probe::Pause(100);
    run.Press(150, 15);
    probe::Pause(100);
    // A pull of 100 across and 85 down from the press at (150, 15), far enough that an unwanted
    // move would show clearly.
    probe::MoveMouse(max.left + 250, max.top + 100);
    probe::Pause(100);
    probe::ReleaseMouse(max.left + 250, max.top + 100);
    probe::Pause(300);
    const RECT still = run.Rect();
    EXPECT_EQ(still.left, max.left);
    EXPECT_EQ(still.top, max.top);
    EXPECT_TRUE(IsZoomed(run.window));
}

TEST(FrameTitles, SizeLimitsFollowTheTitle) {
    // Without a title the minimum is 21 + 95 = 116: room up to the icon's right edge and the three
    // buttons. An empty text and a null one must give the same.
    struct Case { const wchar_t* mode; int minWidth; } cases[] = {{L"empty", 116}, {L"null", 116}};
    for (const auto& c : cases) {
        AppRun run(FrameApp(), c.mode);
        const MINMAXINFO mmi = run.Limits();
        EXPECT_EQ(mmi.ptMinTrackSize.x, c.minWidth) << c.mode;
        EXPECT_EQ(mmi.ptMinTrackSize.y, 30) << c.mode;
        EXPECT_FALSE(TitleInk(probe::CaptureWindow(run.window), 22, 290).any()) << c.mode << ": no title drawn";
    }
    AppRun normal(FrameApp(), L"normal");
    const MINMAXINFO mmi = normal.Limits();
    const Ink ink = TitleInk(probe::CaptureWindow(normal.window), 22, 290);
    // trunc(5 + title width + 21) + 95, the title's image being trunc(width + 3) wide.
    EXPECT_GE(mmi.ptMinTrackSize.x, 26 + (ink.right - 26) + 95 - 2);
    EXPECT_LE(mmi.ptMinTrackSize.x, 26 + (ink.right - 26) + 95 + 6);
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(mmi.ptMaxSize.x, work.right - work.left);
    EXPECT_EQ(mmi.ptMaxSize.y, work.bottom - work.top);
    EXPECT_EQ(mmi.ptMaxPosition.x, work.left);
    EXPECT_EQ(mmi.ptMaxPosition.y, work.top);
    // The system keeps the window at its minimum.
    SetWindowPos(normal.window, nullptr, 0, 0, 20, 10, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    probe::Pause(200);
    const RECT r = normal.Rect();
    EXPECT_EQ(r.right - r.left, mmi.ptMinTrackSize.x);
    EXPECT_EQ(r.bottom - r.top, 30);
}

// Without the font replacements that make the three families exist under Wine, the title takes a
// family the system has.
TEST(FrameTitles, FallbackFamilyWhenNoneOfTheThreeExists) {
    const wchar_t kKey[] = L"Software\\Wine\\Fonts\\Replacements";
    // The families are listed under their Chinese and their English names; all six entries must
    // go, since one left behind could still supply a family.
    const wchar_t* names[] = {L"微软雅黑", L"宋体", L"黑体", L"Microsoft YaHei", L"SimSun", L"SimHei"};
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ | KEY_WRITE, &key), ERROR_SUCCESS);
    std::vector<std::pair<std::wstring, std::wstring>> saved;
    for (const wchar_t* n : names) {
        wchar_t value[256] = {};
        DWORD size = sizeof value, type = 0;
        // Only a value that was read in full is saved and deleted. One that is absent or does not
        // fit the buffer fails the query and stays untouched. The buffer is zeroed so that the
        // text ends properly.
        if (RegQueryValueExW(key, n, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS) {
            saved.emplace_back(n, value);
            RegDeleteValueW(key, n);
        }
    }
    {
        // The inner scope ends the program before the entries are put back. Use only EXPECT in
        // here: an ASSERT would return from the test and leave the user's registry without its
        // font replacements.
        AppRun run(FrameApp(), L"normal");
        const Ink ink = TitleInk(probe::CaptureWindow(run.window), 22, 290);
        EXPECT_TRUE(ink.any()) << "a title is drawn";
        EXPECT_GE(ink.left, 26);
        EXPECT_GT(run.Limits().ptMinTrackSize.x, 116);
    }
    for (const auto& [n, v] : saved)
        RegSetValueExW(key, n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                       static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

TEST(FrameTitles, ALongTitleIsNotWrappedAndCoversTheButtons) {
    AppRun run(FrameApp(), L"long");
    const probe::Capture cap = probe::CaptureWindow(run.window);
    const Ink ink = TitleInk(cap, 22, 290);
    ASSERT_TRUE(ink.any());
    // A wrapped title would have a second row of letters and so spread over more rows than this.
    EXPECT_LE(ink.bottom - ink.top, 17) << "one line";
    // Below the buttons' glyphs (which end at row 14) only the title can be dark.
    const Ink overButtons = TitleInk(cap, 290, 385, 15);
    EXPECT_TRUE(overButtons.any()) << "drawn over the buttons";
    EXPECT_GT(overButtons.right, 370);
    // The minimum width counts the whole title, so here it exceeds even the window's starting
    // width of 385.
    EXPECT_GT(run.Limits().ptMinTrackSize.x, 385);
}

TEST(FrameBench, CostsOfPaintHoverAndSizeAndNoObjectsGained) {
    AppRun run(FrameApp(), L"bench");
    // The long limit leaves room for 600 timed paint steps and 2,000 hover and size changes, each
    // drawn before the next.
    EXPECT_EQ(run.process.Wait(250000), 0u);
    std::string before, after;
    for (const std::string& line : run.Log()) {
        std::printf("  %s\n", line.c_str());  // the figures, for reading
        // rfind with position 0 tests for a prefix; 15 and 14 are the lengths of the two prefixes
        // with their space, leaving just the two counts.
        if (line.rfind("objects-before ", 0) == 0) before = line.substr(15);
        if (line.rfind("objects-after ", 0) == 0) after = line.substr(14);
    }
    unsigned gdi0 = 0, user0 = 0, gdi1 = 0, user1 = 0;
    // If the line never came, the string is empty, sscanf does not return 2 and the test stops
    // before comparing zeros. The GDI count stands first, as LogObjects writes it.
    ASSERT_EQ(std::sscanf(before.c_str(), "%u %u", &gdi0, &user0), 2);
    ASSERT_EQ(std::sscanf(after.c_str(), "%u %u", &gdi1, &user1), 2);
    // The first count is taken after the first paint, so objects made once for painting do not
    // look like a leak. Fewer objects at the end are fine; one more fails.
    EXPECT_LE(gdi1, gdi0) << "GDI objects after 1,000 size and 1,000 hover changes";
    EXPECT_LE(user1, user0) << "USER objects";
}
