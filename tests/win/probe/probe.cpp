/*
 * Starts programs, finds their windows, feeds them mouse and keyboard input and reads pixels back
 * from the screen, so that a test can judge a program from outside. A Process owns the handles of
 * one started program and ends it on destruction. Input and captures work in screen coordinates,
 * so they reach whatever lies on top at that point, not a chosen window. Queries that send a
 * message to a window carry a time limit, so that a hung program cannot hang its test.
 */
#include "probe.h"

#include <gdiplus.h>

#include <algorithm>
#include <fstream>

namespace probe {

// Each byte becomes one wide character, so paths must be ASCII. "/src/a.jpg" becomes
// "Z:\src\a.jpg", Z: being the drive on which Wine shows the Unix root; a relative path only has
// its slashes turned.
std::wstring WindowsPath(const std::string& path) {
    std::wstring w(path.begin(), path.end());
    if (!w.empty() && w[0] == L'/') w = L"Z:" + w;
    std::replace(w.begin(), w.end(), L'/', L'\\');
    return w;
}

std::wstring PathFromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v ? WindowsPath(v) : std::wstring();
}

// Emptying the source leaves one owner, so the handles are closed once.
Process::Process(Process&& other) noexcept : info_(other.info_) { other.info_ = {}; }

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Kill();
        info_ = other.info_;
        other.info_ = {};
    }
    return *this;
}

Process::~Process() { Kill(); }

// A program still held from an earlier start is ended first. The quotes keep a path with spaces
// together; args are appended as given, so callers quote their own.
bool Process::Start(const std::wstring& exe, const std::wstring& args,
                    const std::vector<std::pair<std::wstring, std::wstring>>& extraEnv) {
    Kill();
    std::wstring cmd = L"\"" + exe + L"\"";
    if (!args.empty()) cmd += L" " + args;
    // The child inherits this process's environment, so the extra variables are set here for the
    // call, then deleted to keep them from programs started later.
    for (const auto& kv : extraEnv) SetEnvironmentVariableW(kv.first.c_str(), kv.second.c_str());
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    const BOOL ok = CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info_);
    for (const auto& kv : extraEnv) SetEnvironmentVariableW(kv.first.c_str(), nullptr);
    if (!ok) info_ = {};
    return ok != FALSE;
}

bool Process::Running() const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

// STILL_ACTIVE means not started or not finished in time. The handles stay open, so the exit code
// can be asked for again.
DWORD Process::Wait(DWORD timeoutMs) {
    if (!info_.hProcess) return STILL_ACTIVE;
    if (WaitForSingleObject(info_.hProcess, timeoutMs) != WAIT_OBJECT_0) return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

void Process::Kill() {
    if (!info_.hProcess) return;
    if (Running()) {
        TerminateProcess(info_.hProcess, 0xDEAD);
        // Termination is asynchronous; without this wait the program's windows could still be
        // there when the next one starts.
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
    info_ = {};
}

namespace {

struct FindArgs {
    DWORD pid;
    const wchar_t* className;
    bool visible;
    HWND found;
};

// Returning TRUE continues the enumeration; FALSE ends it at the first match. A null className
// accepts every class.
BOOL CALLBACK FindProc(HWND hwnd, LPARAM lp) {
    auto* a = reinterpret_cast<FindArgs*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != a->pid) return TRUE;
    if (a->visible && !IsWindowVisible(hwnd)) return TRUE;
    if (a->className) {
        wchar_t name[256] = {};
        GetClassNameW(hwnd, name, 256);
        if (wcscmp(name, a->className) != 0) return TRUE;
    }
    a->found = hwnd;
    return FALSE;
}

}  // namespace

HWND FindProcessWindow(DWORD pid, const wchar_t* className, bool visible) {
    FindArgs a{pid, className, visible, nullptr};
    EnumWindows(FindProc, reinterpret_cast<LPARAM>(&a));
    return a.found;
}

HWND Process::WaitForWindow(const wchar_t* className, DWORD timeoutMs, bool visible) const {
    HWND found = nullptr;
    // Also stops when the program exits, so a crash at startup gives null at once instead of using
    // up the time limit.
    WaitUntil([&] { return (found = FindProcessWindow(pid(), className, visible)) != nullptr || !Running(); },
              timeoutMs);
    return found;
}

// #32770 is the system's class for dialogs, so another dialog of the program would match too.
HWND Process::WaitForMessageBox(DWORD timeoutMs) const { return WaitForWindow(L"#32770", timeoutMs); }

WindowInfo Inspect(HWND hwnd) {
    WindowInfo i = {};
    i.style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    i.exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    GetWindowRect(hwnd, &i.rect);
    i.text = WindowText(hwnd);
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    i.className = name;
    DWORD_PTR r = 0;
    SendMessageTimeoutW(hwnd, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG, 2000, &r);
    i.bigIcon = reinterpret_cast<HICON>(r);
    // Cleared so that a timed-out second request does not report the big icon as the small one.
    r = 0;
    SendMessageTimeoutW(hwnd, WM_GETICON, ICON_SMALL, 0, SMTO_ABORTIFHUNG, 2000, &r);
    i.smallIcon = reinterpret_cast<HICON>(r);
    i.visible = IsWindowVisible(hwnd) != FALSE;
    return i;
}

IconSize SizeOfIcon(HICON icon) {
    if (!icon) return {0, 0};
    ICONINFO ii = {};
    if (!GetIconInfo(icon, &ii)) return {0, 0};
    BITMAP bm = {};
    GetObjectW(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm);
    // An icon without a colour bitmap keeps two masks stacked in one: a 32 x 64 mask is a 32 x 32
    // icon.
    IconSize s{bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
    // GetIconInfo creates both bitmaps for the caller, who must delete them.
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    return s;
}

// WM_GETTEXT is sent because GetWindowText does not fetch the text of another process's controls.
// Text is cut at 4095 characters; a timeout leaves n at 0 and gives an empty string.
std::wstring WindowText(HWND hwnd) {
    wchar_t buf[4096] = {};
    DWORD_PTR n = 0;
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000, &n);
    return std::wstring(buf, n);
}

std::wstring MessageBoxText(HWND box) {
    HWND text = GetDlgItem(box, 0xFFFF);
    return text ? WindowText(text) : std::wstring();
}

void PressOk(HWND box) { PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

Capture::Capture(const RECT& r) : width_(r.right - r.left), height_(r.bottom - r.top) {
    if (width_ <= 0 || height_ <= 0) {
        width_ = height_ = 0;
        return;
    }
    pixels_.resize(static_cast<size_t>(width_) * height_);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width_;
    // A negative height makes the rows run top-down, so pixel (x, y) is at y * width + x.
    bi.bmiHeader.biHeight = -height_;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, width_, height_, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const auto* src = static_cast<const std::uint32_t*>(bits);
    // The top byte of a screen pixel carries no meaning; clearing it lets captures be compared as
    // whole numbers.
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = src[i] & 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

Capture CaptureWindow(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return Capture(r);
}

Capture CaptureScreen() {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return Capture(r);
}

namespace {

bool PngEncoder(CLSID* clsid) {
    UINT n = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&n, &size);
    if (!size) return false;
    // The strings the entries point to follow them in the same block, so it takes the reported
    // size, not n entries.
    std::vector<BYTE> buf(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buf.data());
    Gdiplus::GetImageEncoders(n, size, codecs);
    for (UINT i = 0; i < n; ++i)
        if (wcscmp(codecs[i].MimeType, L"image/png") == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    return false;
}

}  // namespace

bool Capture::SavePng(const std::wstring& path) const {
    static ULONG_PTR token = 0;
    if (!token) {
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&token, &in, nullptr);
    }
    if (!width_) return false;
    // The bitmap uses this buffer without copying it, so the buffer must outlive it. Alpha is set
    // because the capture cleared it, which would make the PNG fully transparent.
    std::vector<std::uint32_t> opaque(pixels_);
    for (auto& p : opaque) p |= 0xFF000000u;
    Gdiplus::Bitmap bmp(width_, height_, width_ * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(opaque.data()));
    CLSID png;
    return PngEncoder(&png) && bmp.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

namespace {

void SendMouse(int x, int y, DWORD flags) {
    INPUT in = {};
    in.type = INPUT_MOUSE;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // The smallest normalised value that maps back onto the pixel, whether the system floors or rounds.
    in.mi.dx = static_cast<LONG>((x * 65536LL + w - 1) / w);
    // With 1080 rows, y = 100 gives 6069, which maps back to 100.01; plain division would give
    // 6068, or 99.998, and land on row 99 if floored.
    in.mi.dy = static_cast<LONG>((y * 65536LL + h - 1) / h);
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    Pause(30);
}

void SendKey(WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

}  // namespace

void MoveMouse(int x, int y) { SendMouse(x, y, 0); }
void PressMouse(int x, int y) { SendMouse(x, y, MOUSEEVENTF_LEFTDOWN); }
void ReleaseMouse(int x, int y) { SendMouse(x, y, MOUSEEVENTF_LEFTUP); }
void Click(int x, int y) {
    MoveMouse(x, y);
    PressMouse(x, y);
    ReleaseMouse(x, y);
}

// Modifiers go down in order and come up in reverse, so they are held throughout the key's press
// and release.
void PressKey(WORD vk, const std::vector<WORD>& modifiers) {
    for (WORD m : modifiers) SendKey(m, false);
    SendKey(vk, false);
    SendKey(vk, true);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) SendKey(*it, true);
    Pause(50);
}

bool BringToFront(HWND hwnd) {
    SetForegroundWindow(hwnd);
    // Windows may refuse the request, so success is judged by the window that is really in front.
    return WaitUntil([&] { return GetForegroundWindow() == hwnd; }, 2000);
}

// Messages are dispatched while waiting, so windows of the calling thread stay responsive. The
// unsigned subtraction stays right when the tick count wraps.
void Pause(DWORD ms) {
    const DWORD start = GetTickCount();
    MSG msg;
    do {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

std::vector<std::string> ReadLog(const std::wstring& path) {
    std::vector<std::string> lines;
    // Sharing for writing allows reading while the program still has its log open.
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (f == INVALID_HANDLE_VALUE) return lines;
    std::string all;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n) all.append(buf, n);
    CloseHandle(f);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        std::string line = all.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // "a\r\n\r\nb\n" gives "a", "" and "b": inner empty lines stay, but the last line end adds
        // none.
        start = end + 1;
    }
    return lines;
}

std::wstring TempFile(const wchar_t* prefix) {
    wchar_t dir[MAX_PATH], file[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // The 0 makes the system pick a unique name and create the empty file, which is left for the
    // caller to delete.
    GetTempFileNameW(dir, prefix, 0, file);
    return file;
}

}  // namespace probe
