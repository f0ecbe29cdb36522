// The floor the benchmarks measure Quillmoor against: starts GDI+, shows a plain 385 x 479 window in the
// middle of the screen and paints it from one cached 32-bit bitmap, one BitBlt per WM_PAINT.
#include <windows.h>

#include <gdiplus.h>

#include <cstdint>
#include <vector>

namespace {

// bench_probe.cpp repeats this size and colour in its own code, so a change here has to be made
// there too.
constexpr int kWidth = 385, kHeight = 479;
constexpr std::uint32_t kColour = 0x336699;  // 0x00RRGGBB, what the benchmark looks for on the screen

// Made once by MakeBitmap, read by each WM_PAINT and released by FreeBitmap after the message
// loop.
HDC g_memory = nullptr;
HBITMAP g_bitmap = nullptr;
HGDIOBJ g_oldBitmap = nullptr;

void MakeBitmap() {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kWidth;
    // A negative height stores the rows from the top down.
    bi.bmiHeader.biHeight = -kHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    g_memory = CreateCompatibleDC(nullptr);
    g_bitmap = CreateDIBSection(g_memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // Rows of 32-bit pixels need no padding, so one index runs through all 184,415 of them.
    for (int i = 0; i < kWidth * kHeight; ++i) pixels[i] = 0xFF000000u | kColour;
    g_oldBitmap = SelectObject(g_memory, g_bitmap);
}

void FreeBitmap() {
    // The first bitmap goes back in before the deletes, since a bitmap still selected into a
    // device context cannot be deleted.
    SelectObject(g_memory, g_oldBitmap);
    DeleteObject(g_bitmap);
    DeleteDC(g_memory);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also marks the window as painted; without it WM_PAINT would keep coming.
        HDC dc = BeginPaint(hwnd, &ps);
        BitBlt(dc, 0, 0, kWidth, kHeight, g_memory, 0, 0, SRCCOPY);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    // Nothing here draws with GDI+; starting it puts its cost into the floor's start-up time.
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    MakeBitmap();

    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // With no background brush, the BitBlt alone puts colour in the window.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = L"QuillmoorBenchFloor";
    RegisterClassW(&wc);
    // On a 1920 x 1080 screen this gives 767, 300.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, x, y, kWidth, kHeight, nullptr, nullptr,
                    instance, nullptr);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    FreeBitmap();
    Gdiplus::GdiplusShutdown(token);
    return static_cast<int>(msg.wParam);
}
