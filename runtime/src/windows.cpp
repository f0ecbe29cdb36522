// Loaded windows: building them from their forms, their events, the message loop and closing.
#include <algorithm>

#include "runtime_state.h"
#include "window_rules.h"

namespace runtime {
namespace {

// Gives null for a handle whose WM_NCCREATE has not run yet or whose WM_NCDESTROY has already
// removed it.
LoadedWindow* FromHwnd(HWND hwnd) {
    for (LoadedWindow* w : State().loaded)
        if (w->hwnd == hwnd) return w;
    return nullptr;
}

// Asked after a handler has run, since a handler may close the window. The list is searched before
// window is dereferenced, so a pointer to a freed record may be passed. The handle is compared as
// well, because a new record can be given a freed one's address.
bool StillLoaded(const LoadedWindow* window, HWND hwnd) {
    const auto& loaded = State().loaded;
    return std::find(loaded.begin(), loaded.end(), window) != loaded.end() && window->hwnd == hwnd &&
           IsWindow(hwnd);
}

void CallHandler(const std::vector<forms::EventBinding>& events, std::int32_t event) {
    RunTimeState& s = State();
    if (s.eventsStopped) return;  // raised while a window is being built: lost
    const std::int32_t handler = forms::FindHandler(events, event);
    if (handler == forms::kNoHandler || !s.description) return;
    // The index is not checked here; ReadForms passes the size of codeBase to the forms reader as
    // the limit for handlers.
    s.description->codeBase[handler]();
}

void RaiseWindowEvent(LoadedWindow* window, std::int32_t event) { CallHandler(window->form->events, event); }

// Moved and resized events report changes: the system repeats WM_MOVE and WM_SIZE without one.
void RaiseMovedIfMoved(LoadedWindow* window, bool always) {
    RECT r;
    GetWindowRect(window->hwnd, &r);
    const POINT place{r.left, r.top};
    // LoadStartWindow passes always as true, because moves during building are recorded as
    // reported although their events were dropped. A window at (0, 0) would also match the initial
    // reportedPlace.
    if (!always && place.x == window->reportedPlace.x && place.y == window->reportedPlace.y) return;
    // Stored before the handler runs, so if the handler moves the window, the nested WM_MOVE is
    // compared with the place being reported now.
    window->reportedPlace = place;
    RaiseWindowEvent(window, kEventMoved);
}

void RaiseResizedIfResized(LoadedWindow* window, bool always) {
    RECT r;
    GetClientRect(window->hwnd, &r);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    const SIZE size{r.right, r.bottom};
    if (!always && size.cx == window->reportedSize.cx && size.cy == window->reportedSize.cy) return;
    window->reportedSize = size;
    RaiseWindowEvent(window, kEventResized);
}


// Turns a plain Escape into a close request. True means the message is used up and must not be
// dispatched.
bool TranslateForWindow(LoadedWindow* window, MSG& msg) {
    if ((msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) || msg.wParam != VK_ESCAPE) return false;
    const window_rules::WindowSettings settings;
    if (!settings.escapeCloses) return false;
    if (!window_rules::IsPlainEscape(GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0,
                                     GetKeyState(VK_MENU) < 0))
        return false;
    // A focused child may want Escape for itself, so it is asked first; if it does, the key goes
    // through normal dispatch.
    const HWND focus = GetFocus();
    if (focus && IsChild(window->hwnd, focus)) {
        const LRESULT code = SendMessageW(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
        if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
    }
    // Sent, not posted: the window and its record may be gone when this returns, so neither is
    // touched afterwards, here or in PreTranslate.
    SendMessageW(window->hwnd, WM_CLOSE, 0, 0);
    return true;
}

// Lets the run time's window objects, from the message's window up through its parents, take a message.
bool PreTranslate(MSG& msg) {
    const HWND desktop = GetDesktopWindow();
    // The climb ends at the desktop, the parent GetAncestor reports for a top-level window. A
    // thread message has no window and skips the loop.
    for (HWND h = msg.hwnd; h && h != desktop; h = GetAncestor(h, GA_PARENT)) {
        if (LoadedWindow* w = FromHwnd(h)) {
            if (TranslateForWindow(w, msg)) return true;
        }
    }
    return false;
}

void Dispatch(MSG& msg) {
    // A message taken here skips TranslateMessage too, so it yields no character message.
    if (PreTranslate(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

// Dispatches what is waiting; a quit message stays for the loop.
void DispatchWaiting() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Removing WM_QUIT uses it up, so it is posted again with the same code. Returning at
            // once matters: another pass would fetch it again without end.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

// Ties a system window to its LoadedWindow. The record arrives with WM_NCCREATE, is found by
// handle from then on, and is deleted at WM_NCDESTROY; messages outside that span get default
// handling.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    RunTimeState& s = State();
    if (msg == WM_NCCREATE) {
        // lpCreateParams is the last argument CreateFormWindow gave to CreateWindowExW.
        auto* window = static_cast<LoadedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        window->hwnd = hwnd;
        // From here the record belongs to the list and WM_NCDESTROY frees it. creatingSeen tells
        // CreateFormWindow about this change of owner, so that a failed creation is not freed
        // twice.
        s.loaded.push_back(window);
        if (window == s.creating) s.creatingSeen = true;
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    LoadedWindow* window = FromHwnd(hwnd);
    if (msg == WM_GETMINMAXINFO) {
        // Sent before WM_NCCREATE too: the form's size must survive the system's clamp at creation.
        LoadedWindow* w = window ? window : s.creating;
        LRESULT r = DefWindowProcW(hwnd, msg, wp, lp);
        if (w && w->enforceFormSize) {
            // Only ever raises the limit: with a system maximum of 1940 and a form 2500 wide, 2500
            // is allowed; a form 800 wide leaves 1940.
            auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
            mmi->ptMaxTrackSize.x = std::max<LONG>(mmi->ptMaxTrackSize.x, w->form->place.width);
            mmi->ptMaxTrackSize.y = std::max<LONG>(mmi->ptMaxTrackSize.y, w->form->place.height);
        }
        return r;
    }
    if (!window) return DefWindowProcW(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_PAINT: {
        // The class has a null background brush, so this fill is what gives the window its face.
        // BeginPaint also validates the area; without it WM_PAINT would keep coming.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_MOVE: RaiseMovedIfMoved(window, false); break;
    case WM_SIZE: RaiseResizedIfResized(window, false); break;
    // Handled in full here: close request, then can-close, then destruction, which raises the
    // about-to-be-destroyed event through WM_DESTROY.
    case WM_CLOSE:
        RaiseWindowEvent(window, kEventCloseRequest);
        RaiseWindowEvent(window, kEventCanClose);
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
        RaiseWindowEvent(window, kEventCanClose);
        return TRUE;
    // Child windows still exist at this point, so the handler can reach the controls.
    case WM_DESTROY: RaiseWindowEvent(window, kEventAboutToBeDestroyed); break;
    case WM_NCDESTROY: {
        // The last message a window gets. The record leaves the list before it is deleted, and
        // only hwnd may be used below.
        s.loaded.erase(std::remove(s.loaded.begin(), s.loaded.end(), window), s.loaded.end());
        delete window;
        // Before the loop has started no quit message is needed, as RunMessageLoop returns at once
        // when the list is empty.
        if (s.loaded.empty() && s.loopEntered) PostQuitMessage(0);
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    default: break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void RegisterWindowClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = kWindowClassName;
    // The flag records success only, so a failed registration is tried again at the next load.
    registered = RegisterClassW(&wc) != 0;
}

void LoadProgramIcons() {
    RunTimeState& s = State();
    if (s.programIconsLoaded) return;
    // Set whatever the outcome, so a program without this icon is searched once, not for each
    // window.
    s.programIconsLoaded = true;
    HINSTANCE self = GetModuleHandleW(nullptr);
    s.programIconLarge = static_cast<HICON>(LoadImageA(self, "DEFAULT_ICON", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
    s.programIconSmall = static_cast<HICON>(LoadImageA(self, "DEFAULT_ICON", IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
}

void SetWindowIcons(HWND hwnd) {
    // The form sets no icon of its own, so the window takes the program icon pair.
    LoadProgramIcons();
    const RunTimeState& s = State();
    if (!s.programIconLarge && !s.programIconSmall) return;
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(s.programIconLarge));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(s.programIconSmall));
}

// Takes charge of window: on failure the record has been freed by the time null is returned. On
// success the list owns it.
HWND CreateFormWindow(LoadedWindow* window) {
    const forms::Place& p = window->form->place;
    const window_rules::WindowSettings settings;
    const auto pos = settings.centred
                         ? window_rules::CentredOnScreen(GetSystemMetrics(SM_CXSCREEN),
                                                         GetSystemMetrics(SM_CYSCREEN), p.width, p.height)
                         : window_rules::Point{p.left, p.top};
    RunTimeState& s = State();
    // Both must be set before CreateWindowExW, because WM_GETMINMAXINFO arrives before WM_NCCREATE
    // and can find the form only through s.creating.
    window->enforceFormSize = true;
    s.creating = window;
    s.creatingSeen = false;
    HWND hwnd = CreateWindowExW(0, kWindowClassName, L"", window_rules::StyleFor(settings), pos.x, pos.y, p.width,
                                p.height, nullptr, nullptr, GetModuleHandleW(nullptr), window);
    s.creating = nullptr;
    if (!hwnd) {
        if (!s.creatingSeen) delete window;  // otherwise WM_NCDESTROY has released it
        return nullptr;
    }
    SetWindowIcons(hwnd);
    RECT r;
    GetWindowRect(hwnd, &r);
    // Puts right any size or place the system changed at creation. enforceFormSize stays on until
    // this is done, so the correction is not clamped in turn; afterwards the system's limits apply
    // again.
    if (r.right - r.left != p.width || r.bottom - r.top != p.height || r.left != pos.x || r.top != pos.y)
        SetWindowPos(hwnd, nullptr, pos.x, pos.y, p.width, p.height, SWP_NOZORDER | SWP_NOACTIVATE);
    window->enforceFormSize = false;
    return hwnd;
}

// A kind value packs a library number and a kind number, both counted from 1. Library 1 with kind
// 1 is libs[0].info->kinds[0]; a zero or a number past the end gives null.
const KindInfo* FindKind(std::uint32_t kind) {
    const auto& libs = State().libraries;
    const std::uint32_t lib = forms::KindLibrary(kind), number = forms::KindNumber(kind);
    if (lib < 1 || lib > libs.size() || !libs[lib - 1].info) return nullptr;
    const LibraryInfo* info = libs[lib - 1].info;
    return number >= 1 && number <= info->kindCount ? &info->kinds[number - 1] : nullptr;
}

// Creates the units from last to first but stores them in form order. It stops at the first
// failure and undoes nothing; LoadStartWindow then destroys the whole window.
bool CreateUnits(LoadedWindow* window) {
    const auto& controls = window->form->controls;
    window->units.resize(controls.size());
    // Bottom of the stacking order first.
    for (size_t i = controls.size(); i-- > 0;) {
        // With three controls i is 2, 1, 0 in the body: the test comes before the decrement, so
        // the unsigned index is still in range here.
        const forms::ControlForm& c = controls[i];
        const KindInfo* kind = FindKind(c.kind);
        if (!kind || !kind->interfaceEntry) return false;
        auto create = reinterpret_cast<CreateUnitOperation>(kind->interfaceEntry(kUnitCreate));
        if (!create) return false;
        CreateUnitArgs args = {};
        args.settings = c.settings.empty() ? nullptr : c.settings.data();
        args.settingsLength = static_cast<std::uint32_t>(c.settings.size());
        args.parent = window->hwnd;
        args.left = c.place.left;
        args.top = c.place.top;
        args.width = c.place.width;
        args.height = c.place.height;
        // Follows form order, not creation order: the first control gets 1001, the third 1003.
        args.childId = static_cast<int>(1001 + i);
        args.windowId = window->id;
        args.controlId = c.id;
        HWND unit = create(&args);
        if (!unit) return false;
        window->units[i] = Unit{&c, kind, unit, std::string(), c.pointer};
    }
    // The control listed first lies on top, each further one directly below the one before it.
    HWND above = HWND_TOP;
    for (const Unit& u : window->units) {
        // A create operation may return a window with another parent; stacking below works among
        // siblings, so the parent is put right first.
        if (GetParent(u.hwnd) != window->hwnd) SetParent(u.hwnd, window->hwnd);
        SetWindowPos(u.hwnd, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = u.hwnd;
    }
    for (const Unit& u : window->units) ShowWindow(u.hwnd, SW_HIDE);
    return true;
}

void ShowLoadedAgain(LoadedWindow* window) {
    if (IsIconic(window->hwnd)) ShowWindow(window->hwnd, SW_RESTORE);
    else SetForegroundWindow(window->hwnd);
}

}  // namespace

LoadedWindow* FindLoadedWindow(std::uint32_t id) {
    for (LoadedWindow* w : State().loaded)
        if (w->id == id) return w;
    return nullptr;
}

// Looks for the handle among the windows and their units, and drops the event if it is unknown. It
// returns straight after the handler, which may have changed the list being walked.
std::intptr_t RaiseUnitEvent(const UnitEvent& event) {
    for (LoadedWindow* w : State().loaded) {
        if (w->hwnd == event.unit) {
            RaiseWindowEvent(w, event.event);
            return 0;
        }
        for (const Unit& u : w->units)
            if (u.hwnd == event.unit) {
                CallHandler(u.form->events, event.event);
                return 0;
            }
    }
    return 0;
}

// Destroys the newest window first. DestroyWindow leads to WM_NCDESTROY, which shortens the list,
// so the list is read afresh on each pass.
void DestroyLoadedWindows() {
    while (!State().loaded.empty()) {
        LoadedWindow* w = State().loaded.back();
        const size_t before = State().loaded.size();
        DestroyWindow(w->hwnd);
        // DestroyWindow fails for a window of another thread; without this branch the loop would
        // not end.
        if (State().loaded.size() == before) {  // not destroyable from here: forget it
            State().loaded.pop_back();
            delete w;
        }
    }
}

// Called after the windows are destroyed, because they were given these handles. Clearing the flag
// lets a later window load the icons again.
void ReleaseProgramIcons() {
    RunTimeState& s = State();
    if (s.programIconLarge) DestroyIcon(s.programIconLarge);
    if (s.programIconSmall) DestroyIcon(s.programIconSmall);
    s.programIconLarge = s.programIconSmall = nullptr;
    s.programIconsLoaded = false;
}

}  // namespace runtime

// Builds the window with events stopped, then raises created, moved and resized in that order, and
// shows it last. A window already loaded is only brought forward.
void LoadStartWindow(std::uint32_t windowId) {
    using namespace runtime;
    RunTimeState& s = State();
    const forms::WindowForm* form = nullptr;
    // The search does not stop at a match, so of two forms with one id the later is used.
    for (const auto& f : s.forms)
        if (f.id == windowId) form = &f;
    if (!form) RunTimeError(L"载入启动窗口失败");
    if (LoadedWindow* already = FindLoadedWindow(windowId)) {
        ShowLoadedAgain(already);
        return;
    }

    // Messages already waiting are handled before events are stopped, so their handlers still run.
    DispatchWaiting();
    s.eventsStopped = true;
    RegisterWindowClass();
    auto* window = new LoadedWindow{windowId, form};
    const HWND hwnd = CreateFormWindow(window);
    if (!hwnd || !CreateUnits(window)) {
        // Events are still stopped here, so destroying a half-built window calls no handler. A
        // null hwnd means CreateFormWindow has already released the record.
        if (hwnd) DestroyWindow(hwnd);
        s.eventsStopped = false;
        RunTimeError(L"载入启动窗口失败");
    }
    // Clears out the messages that building caused while their events are still dropped.
    DispatchWaiting();
    s.eventsStopped = false;

    RaiseWindowEvent(window, kEventCreated);
    if (!StillLoaded(window, hwnd)) return;
    RaiseMovedIfMoved(window, true);
    if (!StillLoaded(window, hwnd)) return;
    RaiseResizedIfResized(window, true);
    if (!StillLoaded(window, hwnd)) return;
    ShowWindow(hwnd, SW_SHOW);
}

void RunMessageLoop() {
    using namespace runtime;
    RunTimeState& s = State();
    s.loopEntered = true;
    // All windows may have closed during start-up; no quit message was posted for them, so waiting
    // here would hang.
    if (s.loaded.empty()) return;
    MSG msg;
    for (;;) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Copy: an idle handler may load or close windows.
            const std::vector<LoadedWindow*> windows = s.loaded;
            for (LoadedWindow* w : windows)
                if (StillLoaded(w, w->hwnd)) RaiseWindowEvent(w, kEventIdle);
            // An idle handler may have queued messages. WaitMessage does not wake for those
            // already seen by a peek, so the queue is looked at again before sleeping.
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) WaitMessage();
            continue;
        }
        // Zero means WM_QUIT, whose wParam is the exit code; -1 is an error and ends the run with
        // 0.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            s.exitCode = msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
            return;
        }
        Dispatch(msg);
        // A modal loop of the system's (a menu, moving, sizing) may have taken the quit message
        // posted when the last window went; with no window loaded the run is over either way.
        if (s.loaded.empty()) {
            s.exitCode = 0;
            return;
        }
    }
}
