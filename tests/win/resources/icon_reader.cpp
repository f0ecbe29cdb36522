// Loaded into the program under test to read the icons its window wears from inside the process:
// under Wine, WM_GETICON sent from another process fails. ReportIcons runs as a remote thread
// and appends to the file named by QM_TEST_LOG the window it found, then one line per icon:
//   hwnd HANDLE
//   big|small HANDLE WIDTHxHEIGHT PIXELS      (PIXELS: the colour bitmap as BGRA hex, top row first)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The process's visible window of the run time's class: the main window.
BOOL CALLBACK FindOwnWindow(HWND hwnd, LPARAM found) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(hwnd) || wcscmp(name, L"QuillmoorRunTimeWindow") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
}

std::string Describe(HICON icon) {
    char head[64];
    std::snprintf(head, sizeof head, "%08lx ", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(icon)));
    std::string line = head;
    ICONINFO ii = {};
    BITMAP bm = {};
    if (!icon || !GetIconInfo(icon, &ii)) return line + "0x0 -";
    if (!ii.hbmColor || !GetObjectW(ii.hbmColor, sizeof bm, &bm)) {
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
        if (ii.hbmMask) DeleteObject(ii.hbmMask);
        return line + "0x0 -";
    }
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> px(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, ii.hbmColor, 0, bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    std::snprintf(head, sizeof head, "%ldx%ld ", static_cast<long>(bm.bmWidth), static_cast<long>(bm.bmHeight));
    line += head;
    if (rows != bm.bmHeight) return line + "-";
    for (std::uint32_t p : px) {
        std::snprintf(head, sizeof head, "%08lx", static_cast<unsigned long>(p));
        line += head;
    }
    return line;
}

}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI ReportIcons(void*) {
    char path[MAX_PATH];
    if (!GetEnvironmentVariableA("QM_TEST_LOG", path, MAX_PATH)) return 1;
    HWND hwnd = nullptr;
    EnumWindows(FindOwnWindow, reinterpret_cast<LPARAM>(&hwnd));
    if (!hwnd) return 2;
    const auto big = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
    const auto small = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
    FILE* f = std::fopen(path, "ab");
    if (!f) return 3;
    std::fprintf(f, "hwnd %08lx\n", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(hwnd)));
    std::fprintf(f, "big %s\nsmall %s\n", Describe(big).c_str(), Describe(small).c_str());
    std::fclose(f);
    return 0;
}
