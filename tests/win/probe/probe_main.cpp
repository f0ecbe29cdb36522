// probe.exe screenshot OUT.png PROGRAM [ARGS...]
// Starts the program, waits for its window to be shown and painted, saves a screenshot of the
// screen, closes the window and prints the program's exit status.
#include <cstdio>

#include "probe.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 4 || std::wstring(argv[1]) != L"screenshot") {
        std::fprintf(stderr, "usage: probe screenshot OUT.png PROGRAM [ARGS...]\n");
        return 2;
    }
    std::wstring args;
    for (int i = 4; i < argc; ++i) args += (i > 4 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
    probe::Process p;
    if (!p.Start(argv[3], args)) {
        std::fprintf(stderr, "probe: cannot start %ls\n", argv[3]);
        return 1;
    }
    HWND w = p.WaitForWindow(nullptr, 20000);
    if (!w) {
        std::fprintf(stderr, "probe: no window appeared\n");
        return 1;
    }
    probe::Pause(700);  // let the first paint reach the screen
    const bool saved = probe::CaptureScreen().SavePng(argv[2]);
    const RECT r = probe::Inspect(w).rect;
    std::printf("window at (%ld, %ld), %ld x %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    std::printf("screenshot %s: %ls\n", saved ? "saved" : "NOT saved", argv[2]);
    PostMessageW(w, WM_CLOSE, 0, 0);
    const DWORD code = p.Wait(20000);
    std::printf("exit status: %lu (0x%08lX)\n", code, code);
    std::fflush(stdout);
    LocalFree(argv);
    return saved && code == 0 ? 0 : 1;
}
