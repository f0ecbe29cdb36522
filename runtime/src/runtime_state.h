// The run time's inner state, shared by its parts.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "forms_block.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace runtime {

constexpr wchar_t kOwnerClassName[] = L"QuillmoorRunTimeOwner";
constexpr wchar_t kWindowClassName[] = L"QuillmoorRunTimeWindow";

// Events of a loaded window.
enum WindowEvent : std::int32_t {
    kEventCreated = 0,
    kEventCloseRequest = 1,
    kEventCanClose = 2,
    kEventAboutToBeDestroyed = 3,
    kEventMoved = 4,
    kEventResized = 5,
    kEventIdle = 6,
};

struct Library {
    const LibraryEntry* entry;
    const LibraryInfo* info;
};

struct Unit {
    const forms::ControlForm* form;
    const KindInfo* kind;
    HWND hwnd;
    std::string tag;
    std::uint32_t pointer;
};

// A window built from a form, for as long as its system window exists.
struct LoadedWindow {
    std::uint32_t id;
    const forms::WindowForm* form;
    HWND hwnd = nullptr;
    bool enforceFormSize = false;  // while building: let the form's size exceed the tracking maximum
    POINT reportedPlace = {};      // as last raised in a moved event
    SIZE reportedSize = {};        // as last raised in a resized event
    std::vector<Unit> units;       // form order
};

struct RunTimeState {
    bool initialised = false;
    bool cleaningUp = false;
    bool librariesStarted = false;
    bool loopEntered = false;
    bool eventsStopped = false;
    HANDLE heap = nullptr;
    HWND ownerWindow = nullptr;
    DWORD mainThread = 0;
    const char* constantData = nullptr;
    std::uint32_t constantDataSize = 0;
    const ProgramDescription* description = nullptr;
    std::vector<Library> libraries;
    std::vector<forms::WindowForm> forms;
    std::vector<Routine> endRoutines;
    std::vector<LoadedWindow*> loaded;
    LoadedWindow* creating = nullptr;  // between CreateWindowEx and its return
    bool creatingSeen = false;         // its WM_NCCREATE has run
    HICON programIconLarge = nullptr;
    HICON programIconSmall = nullptr;
    bool programIconsLoaded = false;
    int exitCode = 0;
};

RunTimeState& State();

[[noreturn]] void RunTimeError(const wchar_t* message);
void EndCleanUp();
std::intptr_t RunTimeNotify(int code, std::uintptr_t arg1, std::uintptr_t arg2);
std::intptr_t RaiseUnitEvent(const UnitEvent& event);
void DestroyLoadedWindows();
void ReleaseProgramIcons();
LoadedWindow* FindLoadedWindow(std::uint32_t id);
bool InConstantData(const void* p);

}  // namespace runtime
