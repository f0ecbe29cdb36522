// Storms against the real program under Wine: random input, size changes and title writes. After each the
// program still answers, holds no more GDI and USER objects and memory than before (within a small slack)
// and ends with exit status 0 on a normal close.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "probe.h"
#include "usage.h"

namespace {

const wchar_t kWindowClass[] = L"QuillmoorRunTimeWindow";

// The control buttons at the window's top right, which the input storm leaves alone.
constexpr int kButtonsWidth = 95, kButtonsBottom = 20;
// A window sized down below this height is put back to its own size.
constexpr int kSmallest = 150;

// How long the program may take to answer during a storm: it may first work off queued input.
constexpr DWORD kAnswerMs = 15000;

bool Responds(HWND w, DWORD timeoutMs = 5000) {
    DWORD_PTR r = 0;
    return SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &r) != 0;
}

class Program {
public:
    bool Start() {
        if (!process_.Start(probe::PathFromEnv("QM_APP"))) return false;
        window_ = process_.WaitForWindow(kWindowClass);
        if (!window_) return false;
        handle_ = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process_.pid());
        return handle_ != nullptr && Responds(window_);
    }
    ~Program() {
        if (handle_) CloseHandle(handle_);
    }
    HWND window() const { return window_; }
    probe::Process& process() { return process_; }

    // Measured once the program has caught up with what was sent to it.
    quality::Usage Usage() {
        Responds(window_);
        probe::Pause(300);
        Responds(window_);
        return quality::MeasureUsage(handle_);
    }

private:
    probe::Process process_;
    HWND window_ = nullptr;
    HANDLE handle_ = nullptr;
};

void ExpectNoGrowth(const quality::Usage& before, const quality::Usage& after) {
    std::printf("before: %s\nafter:  %s\n", quality::Describe(before).c_str(), quality::Describe(after).c_str());
    EXPECT_LE(after.gdi, before.gdi + quality::kGdiSlack);
    EXPECT_LE(after.user, before.user + quality::kUserSlack);
    EXPECT_LE(after.privateBytes, before.privateBytes + quality::kPrivateSlack);
}

BOOL CALLBACK PrintWindowOf(HWND hwnd, LPARAM pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != static_cast<DWORD>(pid)) return TRUE;
    const probe::WindowInfo i = probe::Inspect(hwnd);
    std::printf("  window %p class %ls text \"%ls\" visible %d style %08lx at %ld,%ld %ldx%ld\n",
                static_cast<void*>(hwnd), i.className.c_str(), i.text.c_str(), i.visible ? 1 : 0, i.style,
                i.rect.left, i.rect.top, i.rect.right - i.rect.left, i.rect.bottom - i.rect.top);
    return TRUE;
}

void PrintWindows(DWORD pid) { EnumWindows(PrintWindowOf, static_cast<LPARAM>(pid)); }

void EndNormally(Program& p) {
    ASSERT_TRUE(IsWindow(p.window()));
    PostMessageW(p.window(), WM_CLOSE, 0, 0);
    const DWORD code = p.process().Wait();
    EXPECT_EQ(code, 0u);
    if (code == STILL_ACTIVE) PrintWindows(p.process().pid());
}

void SendRaw(const INPUT& in) {
    INPUT copy = in;
    SendInput(1, &copy, sizeof copy);
}

void SendPointer(int x, int y, DWORD buttons) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    in.mi.dx = static_cast<LONG>((x * 65536LL + w / 2) / w);
    in.mi.dy = static_cast<LONG>((y * 65536LL + h / 2) / h);
    in.mi.dwFlags = buttons | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendRaw(in);
}

void SendKey(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendRaw(in);
}

BOOL CALLBACK AddDialog(HWND hwnd, LPARAM lp) {
    const probe::WindowInfo i = probe::Inspect(hwnd);
    if (i.visible && (i.className == L"#32770" || i.className == L"#32768")) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        char line[200];
        std::snprintf(line, sizeof line, "\n  %ls \"%ls\" of process %lu", i.className.c_str(), i.text.c_str(), pid);
        *reinterpret_cast<std::string*>(lp) += line;
    }
    return TRUE;
}

// Dialogs and menus on the screen, of any process (a crash dialog comes from another one).
std::string AllDialogs() {
    std::string s;
    EnumWindows(AddDialog, reinterpret_cast<LPARAM>(&s));
    return s.empty() ? "" : "\nopen dialogs and menus:" + s;
}

// Keys that close nothing: no Escape, no Alt (Alt+F4, the system menu), no F10 (menu mode).
const WORD kKeys[] = {'A', 'Q', 'Z', '1', '9', VK_SPACE, VK_RETURN, VK_TAB, VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT,
                      VK_UP, VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_F1, VK_F2, VK_F5, VK_SHIFT, VK_CONTROL};

// Random input over the window, away from the control buttons; true while the program answers throughout.
struct StormStats {
    int restored = 0;  // times the window was found minimised and restored
    int putBack = 0;   // times it was moved back onto the screen or to its own size
};

::testing::AssertionResult InputStorm(HWND w, int events, unsigned seed, StormStats* stats) {
    std::mt19937 random(seed);
    bool down = false;
    DWORD longestWait = 0;
    std::vector<std::string> recent;  // the last few events, for the failure message
    auto history = [&] {
        std::string h;
        for (const auto& e : recent) h += "\n  " + e;
        return h;
    };
    auto note = [&](const char* what, int x, int y, const RECT& r) {
        char line[96];
        std::snprintf(line, sizeof line, "%s at %d,%d in %ldx%ld", what, x, y, r.right - r.left, r.bottom - r.top);
        recent.push_back(line);
        if (recent.size() > 24) recent.erase(recent.begin());
    };
    for (int i = 0; i < events; ++i) {
        // Seven in ten events move the pointer, one presses or releases, two type a key.
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        const bool button = kind == 7;
        // Before a press or release the program must have caught up, so that the window is where we think.
        if (button && !Responds(w, kAnswerMs))
            return ::testing::AssertionFailure() << "no answer within " << kAnswerMs << " ms at event " << i
                                                 << "; last events:" << history() << AllDialogs();
        RECT r;
        if (!GetWindowRect(w, &r)) return ::testing::AssertionFailure() << "window gone at event " << i;
        const int width = r.right - r.left, height = r.bottom - r.top;
        // Nothing sent here maximises: without a maximise box the system ignores a caption double-click
        // and greys Maximize in the system menu, and the frame's maximise button is left alone.
        if (IsZoomed(w))
            return ::testing::AssertionFailure() << "window maximised at event " << i << "; last events:" << history()
                                                 << AllDialogs();
        // Wine's desktop keeps a minimised window on the screen as a small icon, where a press opens the
        // system menu (Windows puts it out of reach): bring it back first.
        if (button && IsIconic(w)) {
            ++stats->restored;
            ShowWindowAsync(w, SW_SHOWNORMAL);
            if (!probe::WaitUntil([&] { return !IsIconic(w) && !IsZoomed(w); }))
                return ::testing::AssertionFailure() << "window not restored at event " << i;
            continue;
        }
        if (button && (r.left < 0 || r.top < 0 || r.right > GetSystemMetrics(SM_CXSCREEN) ||
                       r.bottom > GetSystemMetrics(SM_CYSCREEN) || height < kSmallest)) {
            // Dragged partly off the screen or sized down to its caption: put it back, so that every
            // part of it can be reached.
            ++stats->putBack;
            SetWindowPos(w, nullptr, 100, 100, 385, 479, SWP_NOZORDER | SWP_NOACTIVATE);
            continue;
        }
        int x = std::uniform_int_distribution<int>(0, width - 1)(random);
        int y = std::uniform_int_distribution<int>(0, height - 1)(random);
        if (y < kButtonsBottom && x >= width - kButtonsWidth) y += kButtonsBottom;  // below the buttons
        if (kind < 7) {
            SendPointer(r.left + x, r.top + y, 0);
            note("move", x, y, r);
        } else if (button) {
            SendPointer(r.left + x, r.top + y, down ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN);
            note(down ? "release" : "press", x, y, r);
            down = !down;
        } else {
            const WORD vk = kKeys[std::uniform_int_distribution<size_t>(0, std::size(kKeys) - 1)(random)];
            note(("key " + std::to_string(vk)).c_str(), 0, 0, r);
            SendKey(vk, false);
            SendKey(vk, true);
        }
        if (i % 25 == 24) {
            const DWORD asked = GetTickCount();
            if (!Responds(w, kAnswerMs))
                return ::testing::AssertionFailure() << "no answer within " << kAnswerMs << " ms at event " << i
                                                     << "; last events:" << history() << AllDialogs();
            longestWait = std::max(longestWait, GetTickCount() - asked);
            probe::Pause(5);
        }
    }
    // Ends the same way every time: button up, then the pointer off the window.
    RECT r;
    GetWindowRect(w, &r);
    SendPointer((r.left + r.right) / 2, (r.top + r.bottom) / 2, down ? MOUSEEVENTF_LEFTUP : 0);
    SendPointer(r.right + 20, r.bottom + 20, 0);
    if (!Responds(w, kAnswerMs)) return ::testing::AssertionFailure() << "no answer after the storm";
    std::printf("%d input events: longest wait for an answer %lu ms; restored %d times, put back %d times\n",
                events, longestWait, stats->restored, stats->putBack);
    return ::testing::AssertionSuccess();
}

// Window sizes at random, then minimise, maximise and restore cycles.
bool SizeStorm(HWND w, int changes, int cycles, unsigned seed) {
    std::mt19937 random(seed);
    for (int i = 0; i < changes; ++i) {
        const int width = std::uniform_int_distribution<int>(100, 900)(random);
        const int height = std::uniform_int_distribution<int>(20, 700)(random);
        SetWindowPos(w, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (i % 50 == 49 && !Responds(w)) return false;
    }
    for (int i = 0; i < cycles; ++i) {
        ShowWindowAsync(w, SW_SHOWMINIMIZED);
        if (!probe::WaitUntil([&] { return IsIconic(w) != FALSE; })) return false;
        ShowWindowAsync(w, SW_SHOWMAXIMIZED);
        if (!probe::WaitUntil([&] { return IsZoomed(w) != FALSE; })) return false;
        ShowWindowAsync(w, SW_SHOWNORMAL);
        if (!probe::WaitUntil([&] { return !IsZoomed(w) && !IsIconic(w); })) return false;
    }
    SetWindowPos(w, nullptr, 0, 0, 385, 479, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return Responds(w);
}

}  // namespace

TEST(Storm, InputLeavesNothingBehind) {
    Program p;
    ASSERT_TRUE(p.Start());
    probe::BringToFront(p.window());
    StormStats warmUp, storm;
    ASSERT_TRUE(InputStorm(p.window(), 1000, 1, &warmUp));  // whatever is made once is made now
    const quality::Usage before = p.Usage();
    const DWORD start = GetTickCount();
    ASSERT_TRUE(InputStorm(p.window(), 3000, 2, &storm));
    std::printf("3000 input events in %lu ms\n", GetTickCount() - start);
    ExpectNoGrowth(before, p.Usage());
    EndNormally(p);
}

TEST(Storm, SizeChangesLeaveNothingBehind) {
    Program p;
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(SizeStorm(p.window(), 50, 1, 1));
    const quality::Usage before = p.Usage();
    const DWORD start = GetTickCount();
    ASSERT_TRUE(SizeStorm(p.window(), 1000, 10, 2));
    std::printf("1000 size changes and 10 cycles in %lu ms\n", GetTickCount() - start);
    ExpectNoGrowth(before, p.Usage());
    EndNormally(p);
}

TEST(Storm, TitleWritesLeaveNothingBehind) {
    const std::wstring log = probe::TempFile(L"ts");
    DeleteFileW(log.c_str());
    probe::Process p;
    ASSERT_TRUE(p.Start(probe::PathFromEnv("QM_BIN_DIR") + L"\\tests\\win\\quality\\title_app.exe", L"10000",
                        {{L"QM_TEST_LOG", log}}));
    const DWORD code = p.Wait(120000);
    for (const auto& line : probe::ReadLog(log)) std::printf("%s\n", line.c_str());
    DeleteFileW(log.c_str());
    EXPECT_EQ(code, 0u);
}
