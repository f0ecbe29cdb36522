// The run time under Wine, through the probe: start-up, the main window's build, closing, errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "probe.h"

namespace {

std::wstring BinPath(const char* relative) { return probe::PathFromEnv("QM_BIN_DIR") + L"\\" + probe::WindowsPath(relative); }
// The variant names the executable, so "rt_app_damaged" resolves to
// tests/win/runtime/rt_app_damaged.exe under QM_BIN_DIR.
std::wstring RtApp(const char* variant = "rt_app") {
    return BinPath((std::string("tests/win/runtime/") + variant + ".exe").c_str());
}

const wchar_t kWindowClass[] = L"QuillmoorRunTimeWindow";
// Exit code -1 as GetExitCodeProcess reports it, in an unsigned DWORD.
constexpr DWORD kRunTimeErrorExit = 0xFFFFFFFF;

// A test program with its own log file.
struct TestRun {
    probe::Process process;
    std::wstring log = probe::TempFile(L"rt");
    explicit TestRun(const std::wstring& mode, const char* variant = "rt_app") {
        // The program appends to its log, so lines left in an existing file would be counted as
        // this run's.
        DeleteFileW(log.c_str());
        // EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor. The child learns the log's path from its environment.
        EXPECT_TRUE(process.Start(RtApp(variant), mode, {{L"QM_TEST_LOG", log}}));
    }
    ~TestRun() { DeleteFileW(log.c_str()); }
    std::vector<std::string> Log() const { return probe::ReadLog(log); }
    // Reads the file afresh on each call, so it can be polled while the program runs. Only whole
    // lines match: "loaded" does not count "loaded again".
    int Count(const std::string& line) const {
        const auto l = Log();
        return static_cast<int>(std::count(l.begin(), l.end(), line));
    }
    bool Has(const std::string& line) const { return Count(line) > 0; }
};

// Checks the box, dismisses it and waits for the exit. The texts are read before OK is pressed
// because the box is gone afterwards. Since the process has ended on a normal return, callers can
// then read a complete log. A failed ASSERT here leaves only this function, not the calling test.
void ExpectRunTimeError(probe::Process& p, const std::wstring& message) {
    HWND box = p.WaitForMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(probe::WindowText(box), L"错误");
    EXPECT_EQ(probe::MessageBoxText(box), L"运行时出错!\r\n\r\n错误信息：" + message + L"\r\n");
    EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
    probe::PressOk(box);
    EXPECT_EQ(p.Wait(), kRunTimeErrorExit);
}

// Drops the lines that begin with the prefix: rfind from position 0 can match only at the start.
// The list is taken by value, so the caller's log stays whole.
std::vector<std::string> Without(std::vector<std::string> lines, const std::string& prefix) {
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }),
                lines.end());
    return lines;
}

}  // namespace

TEST(Startup, BuildsTheWindowAsItsFormSays) {
    TestRun run(L"bare");
    HWND w = run.process.WaitForWindow(kWindowClass);
    ASSERT_NE(w, nullptr);
    const probe::WindowInfo info = probe::Inspect(w);
    // Windows itself adds clip-siblings to every top-level window and the window edge to a captioned one.
    EXPECT_EQ(info.style & ~(WS_VISIBLE | WS_CLIPSIBLINGS),
              static_cast<DWORD>(WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
    EXPECT_EQ(info.exStyle & ~WS_EX_WINDOWEDGE, 0u);
    EXPECT_EQ(info.text, L"");
    EXPECT_EQ(GetWindow(w, GW_OWNER), nullptr);
    EXPECT_EQ(GetMenu(w), nullptr);
    const DWORD classStyle = static_cast<DWORD>(GetClassLongW(w, GCL_STYLE));
    // The mask limits the check to these three bits; other class style bits may be set without
    // failing the test.
    EXPECT_EQ(classStyle & (CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS), static_cast<DWORD>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    EXPECT_EQ(GetClassLongPtrW(w, GCLP_HICON), 0);
    // The brush is judged inside the test program, which logs the outcome as this line.
    EXPECT_TRUE(run.Has("class brush hollow=1"));
    PostMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.process.Wait(), 0u);
}

TEST(Startup, CreatedHandlerRunsOnceBeforeTheWindowIsVisibleThenMovedAndResized) {
    TestRun run(L"normal");
    HWND w = run.process.WaitForWindow(kWindowClass);
    ASSERT_NE(w, nullptr);
    // The program is closed before its log is read, so the count below covers the whole run, not
    // just the start.
    PostMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.process.Wait(), 0u);
    const auto log = run.Log();
    // At most seven lines are taken. The min keeps the range inside a shorter log, which then
    // fails the comparison instead of reading past the end.
    const std::vector<std::string> start(log.begin(), log.begin() + std::min<size_t>(log.size(), 7));
    EXPECT_EQ(start, (std::vector<std::string>{"mode normal", "startup-hook", "created visible=0", "picture-left=-8",
                                               "moved", "resized", "loaded"}));
    EXPECT_EQ(run.Count("created visible=0"), 1);
}

TEST(Startup, SecondLoadBuildsNothingAndRaisesNoSecondCreatedEvent) {
    TestRun run(L"load-twice");
    HWND w = run.process.WaitForWindow(kWindowClass);
    ASSERT_NE(w, nullptr);
    // Without this wait the count could be taken before the second load had happened, and would
    // prove nothing.
    EXPECT_TRUE(probe::WaitUntil([&] { return run.Has("loaded again"); }));
    EXPECT_EQ(run.Count("created visible=0"), 1);
    PostMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.process.Wait(), 0u);
}

TEST(Startup, WindowDestroyedByItsCreatedHandlerEndsTheProgramNormally) {
    TestRun run(L"destroy-in-created");
    // There is no window to wait for, as the handler destroys it, so the exit is the only point to
    // wait on. The log shows that loading still completes and the loop still returns into the end
    // routines.
    EXPECT_EQ(run.process.Wait(), 0u);
    const auto log = Without(run.Log(), "mode");
    EXPECT_EQ(log, (std::vector<std::string>{"startup-hook", "created visible=0", "about-to-be-destroyed", "loaded",
                                             "loop returned", "end-hook", "second-end-routine"}));
}

TEST(Closing, EveryWayEndsWithExitZeroAndTheEndRoutinesOnceInOrder) {
    struct Way {
        const char* name;
        // A plain function pointer is enough because none of the lambdas captures anything. The
        // two keyboard ways bring the window to the front first, as key presses go to whichever
        // window has the focus.
        void (*close)(HWND);
    } ways[] = {
        {"WM_CLOSE", [](HWND w) { PostMessageW(w, WM_CLOSE, 0, 0); }},
        {"system menu close", [](HWND w) { PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape", [](HWND w) { probe::BringToFront(w); probe::PressKey(VK_ESCAPE); }},
        {"Alt+F4", [](HWND w) { probe::BringToFront(w); probe::PressKey(VK_F4, {VK_MENU}); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        TestRun run(L"normal");
        HWND w = run.process.WaitForWindow(kWindowClass);
        ASSERT_NE(w, nullptr);
        way.close(w);
        EXPECT_EQ(run.process.Wait(), 0u);
        auto log = run.Log();
        // Compares only from the close request on, so start-up lines don't matter. "moved" and
        // "resized" are filtered out because they are not part of the closing order. Equality of
        // the whole remainder also proves that no end routine runs twice.
        const auto from = std::find(log.begin(), log.end(), "close-request");
        ASSERT_NE(from, log.end());
        EXPECT_EQ(Without(Without(std::vector<std::string>(from, log.end()), "moved"), "resized"),
                  (std::vector<std::string>{"close-request", "can-close", "about-to-be-destroyed", "loop returned",
                                            "end-hook", "second-end-routine"}));
    }
}

TEST(Closing, EscapeWithAModifierDoesNotClose) {
    TestRun run(L"normal");
    HWND w = run.process.WaitForWindow(kWindowClass);
    ASSERT_NE(w, nullptr);
    for (WORD modifier : {VK_CONTROL, VK_SHIFT, VK_MENU}) {
        probe::BringToFront(w);
        probe::PressKey(VK_ESCAPE, {modifier});
        // Something that must not happen cannot be waited for, so the key gets a fixed 200 ms to
        // take effect before the checks.
        probe::Pause(200);
        EXPECT_TRUE(run.process.Running()) << "modifier " << modifier;
        EXPECT_FALSE(run.Has("close-request")) << "modifier " << modifier;
    }
    // A normal close afterwards shows that the window still responds.
    PostMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(run.process.Wait(), 0u);
}

TEST(Closing, TheRealProgramEndsWithExitZero) {
    probe::Process p;
    ASSERT_TRUE(p.Start(probe::PathFromEnv("QM_APP")));
    HWND w = p.WaitForWindow(kWindowClass);
    ASSERT_NE(w, nullptr);
    probe::BringToFront(w);
    probe::PressKey(VK_ESCAPE);
    EXPECT_EQ(p.Wait(), 0u);
}

TEST(Errors, DamagedFormsBlockStopsBeforeTheStartupHook) {
    TestRun run(L"normal", "rt_app_damaged");
    ExpectRunTimeError(run.process, L"载入窗口模板数据段出错!");
    // Not even "startup-hook" may appear, which places the error ahead of the hook.
    EXPECT_EQ(Without(run.Log(), "mode"), std::vector<std::string>{});
}

TEST(Errors, MissingFormEndsWithoutTheEndRoutines) {
    // Here the hook has already run when the load fails, so its line is the only one left; an end
    // routine would add another.
    TestRun run(L"missing-form");
    ExpectRunTimeError(run.process, L"载入启动窗口失败");
    EXPECT_EQ(Without(run.Log(), "mode"), std::vector<std::string>{"startup-hook"});
}

TEST(Errors, EmptyFormsBlockIsNotReadAndTheLoadFails) {
    TestRun run(L"normal", "rt_app_empty");
    // The message is the one for a missing form, not the one for a damaged block, which tells the
    // two failures apart.
    ExpectRunTimeError(run.process, L"载入启动窗口失败");
    EXPECT_EQ(Without(run.Log(), "mode"), std::vector<std::string>{"startup-hook"});
}

TEST(Errors, PropertyWrites) {
    struct Case { const wchar_t* mode; const wchar_t* message; } cases[] = {
        {L"write-unloaded-window", L"未载入欲访问窗口组件所在的窗口"},
        {L"write-unknown-control", L"指定窗口尚未载入"},
    };
    for (const auto& c : cases) {
        TestRun run(c.mode);
        ExpectRunTimeError(run.process, c.message);
        EXPECT_FALSE(run.Has("end-hook"));
    }
}

TEST(Placement, CentredOnTheFullScreenAtExactlyTheFormSize) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // When set, the variable holds the expected size as text, such as "1366x768". A mismatch is
    // reported by itself, so a wrong desktop isn't mistaken for a placement error.
    if (const char* desktop = std::getenv("QM_DESKTOP")) {
        EXPECT_EQ(std::to_string(sw) + "x" + std::to_string(sh), desktop) << "the virtual desktop has another size";
    }
    struct Known { int sw, sh, left, top; } known[] = {{1366, 768, 490, 144}, {1920, 1080, 767, 300}, {640, 400, 127, -39}};
    // Integer division drops the half pixel towards zero. At 1366 x 768 this gives 981 / 2 = 490
    // and 289 / 2 = 144. At 640 x 400 the form is taller than the screen, and -79 / 2 gives -39,
    // not -40, so the top edge lies above the screen. The table holds these results as literals
    // for three sizes; other sizes rely on the formula.
    int left = (sw - 385) / 2, top = (sh - 479) / 2;
    for (const auto& k : known)
        if (k.sw == sw && k.sh == sh) left = k.left, top = k.top;
    for (const wchar_t* program : {L"bare", L"app"}) {
        SCOPED_TRACE(program);
        probe::Process p;
        // "app" stands for the real program, started without arguments; the other name is passed
        // to the test program as its mode.
        if (std::wstring(program) == L"app") ASSERT_TRUE(p.Start(probe::PathFromEnv("QM_APP")));
        else ASSERT_TRUE(p.Start(RtApp(), program));
        HWND w = p.WaitForWindow(kWindowClass);
        ASSERT_NE(w, nullptr);
        const RECT r = probe::Inspect(w).rect;
        EXPECT_EQ(r.left, left);
        EXPECT_EQ(r.top, top);
        EXPECT_EQ(r.right - r.left, 385);
        EXPECT_EQ(r.bottom - r.top, 479);
        PostMessageW(w, WM_CLOSE, 0, 0);
        EXPECT_EQ(p.Wait(), 0u);
    }
}
