// The title storm: writes the frame's title many times over with awkward texts, then compares what the
// process holds with what it held before. Reports by exit code (0 when nothing grew) and in QM_TEST_LOG.
//   title_app.exe [WRITES]
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "skinkit/skinkit.h"
#include "test_program.h"
#include "usage.h"

namespace {

constexpr std::uint32_t kMain = 0x52010001, kFrame = 0x16010002;
constexpr std::int32_t kTitle = 33;
constexpr DWORD kGrewExit = 3;

const char kConstantData[] = "Quillmoor\0";

// The texts written, in turn; nullptr stands for a null address.
std::vector<std::string> Titles() {
    std::vector<std::string> t = {"", "Quillmoor", std::string(4000, 'W')};
    std::string longGbk;
    for (int i = 0; i < 1000; ++i) longGbk += "\xC6\xA4\xB7\xF4";  // 皮肤
    t.push_back(longGbk);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        const char l = static_cast<char>(lead);
        t.push_back(std::string("Q") + l + '\x40');  // lead and the lowest trail
        t.push_back(std::string("Q") + l + '\xFE');  // lead and the highest trail
        t.push_back(std::string("Q") + l + '\x7F');  // lead and a byte that is no trail
        t.push_back(std::string("Quill") + l);       // lone lead byte at the end
    }
    t.push_back(std::string(1, '\x81'));
    return t;
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void WriteTitle(const std::string* text) {
    const auto address = text ? static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text->c_str())) : 0u;
    WriteUnitProperty(kMain, kFrame, kTitle, kWholeValue, address, 0);
}

// Writes count titles, a null one every seventh, and lets the window repaint now and then.
void Storm(const std::vector<std::string>& titles, int count) {
    for (int i = 0; i < count; ++i) {
        WriteTitle(i % 7 == 3 ? nullptr : &titles[i % titles.size()]);
        if (i % 50 == 0) Pump();
    }
    Pump();
}

BOOL CALLBACK FindVisible(HWND hwnd, LPARAM lp) {
    if (!IsWindowVisible(hwnd)) return TRUE;
    *reinterpret_cast<HWND*>(lp) = hwnd;
    return FALSE;
}

}  // namespace

void OnTitleAppCreated() {}

extern const ProgramDescription kProgramDescription = {
    {3, 0, 0x10079},
    kFormsCodeBase, kFormsCodeBaseCount,
    kConstantData, sizeof kConstantData,
    kFormsBlock, kFormsBlockSize,
    kTestLibraries, 2,
    nullptr, 0,
};

int ProgramStart() {
    int writes = 10000;
    if (__argc > 1) writes = std::atoi(__argv[1]);
    RunTimeService(kServiceInitialise);
    LoadStartWindow(kMain);
    HWND window = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindVisible, reinterpret_cast<LPARAM>(&window));

    HANDLE self = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, GetCurrentProcessId());
    const auto titles = Titles();
    Storm(titles, static_cast<int>(titles.size()) * 2);  // every text once, so one-time caches are filled
    const quality::Usage before = quality::MeasureUsage(self);
    const DWORD start = GetTickCount();
    Storm(titles, writes);
    const DWORD took = GetTickCount() - start;
    WriteTitle(&titles[1]);
    Pump();
    const quality::Usage after = quality::MeasureUsage(self);
    CloseHandle(self);

    Log("writes " + std::to_string(writes) + " in " + std::to_string(took) + " ms");
    Log("before " + quality::Describe(before));
    Log("after  " + quality::Describe(after));
    const bool grew = after.gdi > before.gdi + quality::kGdiSlack || after.user > before.user + quality::kUserSlack ||
                      after.privateBytes > before.privateBytes + quality::kPrivateSlack;
    if (grew) {
        Log("grew");
        ExitProcess(kGrewExit);
    }
    Log(window ? "closing" : "no window");
    if (window) PostMessageW(window, WM_CLOSE, 0, 0);
    RunMessageLoop();
    return 0;
}
