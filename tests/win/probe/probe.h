// The probe: starts a program under test, finds and reads its windows, drives it with input,
// and reads its message boxes and full exit code. Used by the Windows-side tests and probe.exe.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace probe {

// A Unix path (as CMake hands it over) or a Windows path, as a Windows path.
std::wstring WindowsPath(const std::string& path);
// An environment variable, converted by WindowsPath; empty when unset.
std::wstring PathFromEnv(const char* name);

class Process {
public:
    Process() = default;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    ~Process();  // ends a child still running

    // Starts exe with the given arguments (already quoted as needed); false if it could not start.
    bool Start(const std::wstring& exe, const std::wstring& args = L"",
               const std::vector<std::pair<std::wstring, std::wstring>>& extraEnv = {});
    DWORD pid() const { return info_.dwProcessId; }
    bool Running() const;
    // Waits for the end and returns the full 32-bit exit code; STILL_ACTIVE after the time-out.
    DWORD Wait(DWORD timeoutMs = 10000);
    void Kill();

    // The process's first visible top-level window of the class (any class when null).
    HWND WaitForWindow(const wchar_t* className = nullptr, DWORD timeoutMs = 10000, bool visible = true) const;
    // A message box (#32770) of the process.
    HWND WaitForMessageBox(DWORD timeoutMs = 10000) const;

private:
    PROCESS_INFORMATION info_ = {};
};

HWND FindProcessWindow(DWORD pid, const wchar_t* className, bool visible);

struct WindowInfo {
    DWORD style;
    DWORD exStyle;
    RECT rect;
    std::wstring text;
    std::wstring className;
    HICON bigIcon;
    HICON smallIcon;
    bool visible;
};
WindowInfo Inspect(HWND hwnd);

struct IconSize {
    int width, height;
};
IconSize SizeOfIcon(HICON icon);  // {0, 0} for none

// Message boxes.
std::wstring MessageBoxText(HWND box);
std::wstring WindowText(HWND hwnd);
void PressOk(HWND box);

// Screen pixels (0x00RRGGBB), read from the screen DC.
class Capture {
public:
    Capture() = default;
    explicit Capture(const RECT& screenRect);
    int width() const { return width_; }
    int height() const { return height_; }
    // Relative to the captured rectangle's top-left corner.
    std::uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    bool SavePng(const std::wstring& path) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};
Capture CaptureWindow(HWND hwnd);
Capture CaptureScreen();

// Input, through SendInput; coordinates are on the screen.
void MoveMouse(int x, int y);
void PressMouse(int x, int y);
void ReleaseMouse(int x, int y);
void Click(int x, int y);
// A key with modifiers held (VK_CONTROL, VK_SHIFT, VK_MENU), sent to the foreground window.
void PressKey(WORD vk, const std::vector<WORD>& modifiers = {});
bool BringToFront(HWND hwnd);

// Lets the process under test run for a moment: pumps this thread's messages while waiting.
void Pause(DWORD ms);
// Waits until pred() or the time-out; true if it held.
template <typename Pred>
bool WaitUntil(Pred pred, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - start > timeoutMs) return false;
        Pause(20);
    }
    return true;
}

// Lines a test program appended to its log file (QM_TEST_LOG).
std::vector<std::string> ReadLog(const std::wstring& path);
std::wstring TempFile(const wchar_t* prefix);

}  // namespace probe
