// The kit as a whole: its notification entry, its kinds and the controls' own windows.
#include "kit_internal.h"

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>
#include "skinkit/skinkit.h"

namespace skinkit {
namespace {

// Set by the start notification and cleared by the end one; outside that span RaiseEvent drops its
// events.
RunTimeNotifyRoutine g_runTime = nullptr;

// The index is the kind number less one, so the empty entries hold places: the picture box must
// stay at index 3, where Describe writes its property count.
const KindInfo kKinds[] = {
    {"皮肤窗口", &skinkit_GetInterface_SkinWindow, kSkinWindowProperties, 0},
    {"", nullptr, nullptr, 0},  // kinds 2 and 3 are not part of this build
    {"", nullptr, nullptr, 0},
    {"皮肤图片框", &skinkit_GetInterface_SkinPicture, kSkinPictureProperties, 0},
};

// Blank until Describe fills it, although g_library already points here.
KindInfo g_kinds[4];
LibraryInfo g_library = {"SkinKit", g_kinds, 4};

constexpr wchar_t kUnitClassName[] = L"SkinKitUnit";

constexpr wchar_t kControlProp[] = L"SkinKit.Control";

// Messages sent while the window is being created find no control yet and get the default
// handling. WM_NCDESTROY is the last message a window receives, so the control is deleted there.
LRESULT CALLBACK UnitWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* control = static_cast<Control*>(GetPropW(hwnd, kControlProp));
    if (msg == WM_NCDESTROY) {
        RemovePropW(hwnd, kControlProp);
        delete control;
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    LRESULT result = 0;
    if (control && control->OnUnitMessage(hwnd, msg, wp, lp, &result)) return result;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

const LibraryInfo* Describe() {
    for (int i = 0; i < 4; ++i) g_kinds[i] = kKinds[i];
    g_kinds[0].propertyCount = kSkinWindowPropertyCount;
    g_kinds[3].propertyCount = kSkinPicturePropertyCount;
    return &g_library;
}

}  // namespace

RunTimeNotifyRoutine RunTime() { return g_runTime; }

// The event record lives on this stack frame, so it is valid only until the routine returns.
void RaiseEvent(HWND unit, std::int32_t event, std::uint32_t argCount, const std::int32_t* args) {
    if (!g_runTime) return;
    UnitEvent e{unit, event, argCount, args};
    g_runTime(kRunTimeRaiseEvent, reinterpret_cast<std::uintptr_t>(&e), 0);
}

// A failed start leaves the flag false, so the next call tries again.
bool StartGdiplus() {
    static bool started = false;
    if (!started) {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }
    return started;
}

// Takes ownership of the control at once: callers must not use it after a null return. The window
// is created without WS_VISIBLE, and the control is linked to it only after creation succeeds.
HWND CreateUnitWindow(const CreateUnitArgs& args, Control* control) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = UnitWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kUnitClassName;
        registered = RegisterClassW(&wc) != 0;
    }
    HWND hwnd = CreateWindowExW(0, kUnitClassName, L"", WS_CHILD | WS_CLIPSIBLINGS, args.left, args.top, args.width,
                                args.height, args.parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.childId)),
                                GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) {
        delete control;
        return nullptr;
    }
    SetPropW(hwnd, kControlProp, control);
    return hwnd;
}

// Null before CreateUnitWindow has stored the control and after WM_NCDESTROY has removed it.
Control* UnitControl(HWND unit) { return static_cast<Control*>(GetPropW(unit, kControlProp)); }

}  // namespace skinkit

extern "C" std::intptr_t skinkit_ProcessNotifyLib(int code, std::uintptr_t arg1, std::uintptr_t) {
    using namespace skinkit;
    switch (code) {
    case kLibraryStart: g_runTime = reinterpret_cast<RunTimeNotifyRoutine>(arg1); return 0;
    case kLibraryDescribe: return reinterpret_cast<std::intptr_t>(Describe());
    case kLibraryEnd:
        EndKit();
        g_runTime = nullptr;
        return 0;
    default: return 0;
    }
}
