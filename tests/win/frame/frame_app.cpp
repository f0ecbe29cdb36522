// A program on the run time with the frame alone, logging the frame's events (QM_TEST_LOG):
//   frame_app.exe MODE
// normal ("Quillmoor"), empty (""), null (a null text), long (a title wider than the window),
// close-on-up (the button-release handler closes the window), read-back (logs the frame's own
// properties after the title write as "pINDEX=HEX" and "title=TEXT"), bench (logs the costs of painting,
// hover and size changes and the process's object counts, then closes).
#include <windows.h>

#include <cstdio>
#include <string>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "skinkit/skinkit.h"
#include "test_program.h"

namespace {

constexpr std::uint32_t kMain = 0x52010001, kFrame = 0x16010002;

const char kConstantData[] =
    "Quillmoor\0"
    "\0"
    "Quillmoor, a very long title that is neither wrapped nor shortened and runs over the buttons\0";
const char* const kTitle = kConstantData;
const char* const kEmpty = kConstantData + 10;
const char* const kLong = kConstantData + 11;

std::string g_mode;

std::uint32_t Address(const char* text) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text)); }

void EndHook() { Log("end-hook"); }

double Now() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(f.QuadPart);
}

void LogFigure(const char* name, double value) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %.1f", name, value);
    Log(line);
}

void LogObjects(const char* when) {
    char line[96];
    std::snprintf(line, sizeof line, "objects-%s %lu %lu", when, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                  GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
    Log(line);
}

// Microseconds per call of step, over n calls.
template <typename Step>
double Measure(int n, Step step) {
    const double start = Now();
    for (int i = 0; i < n; ++i) step(i);
    GdiFlush();
    return (Now() - start) / n;
}

void LogCursorAt(HWND w, int x, int y, bool log = true) {
    POINT p = {x, y};
    ClientToScreen(w, &p);
    SetCursorPos(p.x, p.y);
    // Let the pointer's move arrive and be handled as it would be in the message loop.
    for (int i = 0; i < 15; ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
    SendMessageW(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const HCURSOR cursor = GetCursor();
    const char* name = "other";
    const struct { LPCSTR id; const char* name; } known[] = {
        {IDC_ARROW, "arrow"}, {IDC_SIZENS, "ns"}, {IDC_SIZEWE, "we"}, {IDC_SIZENWSE, "nwse"}, {IDC_SIZENESW, "nesw"}};
    for (const auto& k : known)
        if (cursor == LoadCursorA(nullptr, k.id)) name = k.name;
    char line[64];
    std::snprintf(line, sizeof line, "%d,%d=%s", x, y, name);
    if (log) Log(line);
}

void LogCursors(HWND w) {
    for (int i = 0; i < 3; ++i) LogCursorAt(w, 150, 150, false);  // the pointer enters the window first
    for (const POINT& p : {POINT{200, 2}, POINT{200, 476}, POINT{1, 200}, POINT{383, 200}, POINT{1, 1}, POINT{383, 477},
                           POINT{383, 1}, POINT{1, 477}, POINT{300, 2}, POINT{200, 200}, POINT{300, 10}})
        LogCursorAt(w, p.x, p.y);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    LogCursorAt(w, 200, 2);
    DestroyWindow(w);
}

constexpr int kChanges = 1000;

void Bench(HWND w) {
    UpdateWindow(w);
    LogObjects("before");
    LogFigure("paint-us", Measure(200, [&](int) {
        InvalidateRect(w, nullptr, FALSE);
        UpdateWindow(w);
    }));
    {
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof bi.bmiHeader, 385, -479, 1, 32, BI_RGB};
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, dib);
        // As a paint has it: a window DC taken, one copy, the DC given back.
        LogFigure("bitblt-us", Measure(200, [&](int) {
            HDC dc = GetDC(w);
            BitBlt(dc, 0, 0, 385, 479, mem, 0, 0, SRCCOPY);
            ReleaseDC(w, dc);
        }));
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(dib);
    }
    // What the system's paint machinery alone costs, for comparison with a paint.
    LogFigure("empty-begin-end-paint-us", Measure(200, [&](int) {
        InvalidateRect(w, nullptr, FALSE);
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        EndPaint(w, &ps);
    }));
    // Over the minimise button and off it again: one hover change each.
    LogFigure("hover-us", Measure(kChanges, [&](int i) {
        SendMessageW(w, WM_MOUSEMOVE, 0, i % 2 ? MAKELPARAM(200, 200) : MAKELPARAM(300, 10));
        UpdateWindow(w);
    }));
    LogFigure("size-us", Measure(kChanges, [&](int i) {
        SetWindowPos(w, nullptr, 0, 0, i % 2 ? 385 : 420, i % 2 ? 479 : 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateWindow(w);
    }));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    LogObjects("after");
    DestroyWindow(w);
}

}  // namespace

void OnCreated() {
    const char* title = g_mode == "empty" ? kEmpty : g_mode == "long" ? kLong : kTitle;
    WriteUnitProperty(kMain, kFrame, 33, -1, g_mode == "null" ? 0 : Address(title), 0);
    if (g_mode != "read-back") return;
    for (int index = 8; index <= 36; ++index) {
        const PropertyValue v = ReadUnitProperty(kMain, kFrame, index, -1);
        char line[64];
        if (index == 33) {
            auto* text = reinterpret_cast<char*>(static_cast<std::uintptr_t>(v.low));
            Log(std::string("title=") + (text ? text : "(null)"));
            FreeRunTimeMemory(text);
            continue;
        }
        std::snprintf(line, sizeof line, "p%d=%08lX", index, static_cast<unsigned long>(v.low));
        Log(line);
    }
}
void OnButtonDown() { Log("button-down"); }
void OnButtonUp() {
    Log("button-up");
    if (g_mode == "close-on-up") DestroyWindow(FindWindowW(L"QuillmoorRunTimeWindow", nullptr));
}
void OnButtonClick() { Log("button-click"); }
void OnMouseDown() { Log("mouse-down"); }
void OnMouseUp() { Log("mouse-up"); }

extern const ProgramDescription kProgramDescription = {
    {3, 0, 0x10079},
    kFormsCodeBase, kFormsCodeBaseCount,
    kConstantData, sizeof kConstantData,
    kFormsBlock, kFormsBlockSize,
    kTestLibraries, 2,
    nullptr, 0,
};

int ProgramStart() {
    g_mode = TestMode();
    RunTimeService(kServiceInitialise);
    RunTimeService(kServiceRegisterEndRoutine, &EndHook);
    LoadStartWindow(kMain);
    if (g_mode == "bench") Bench(FindWindowW(L"QuillmoorRunTimeWindow", nullptr));
    if (g_mode == "cursors") LogCursors(FindWindowW(L"QuillmoorRunTimeWindow", nullptr));
    RunMessageLoop();
    return 0;
}
