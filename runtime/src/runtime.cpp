// The run time: initialisation, end clean-up, run-time errors, the application object.
#include "runtime_state.h"

#include <cstring>

namespace runtime {

// Defined before the application object, so it outlives that object's clean-up at exit.
RunTimeState g_state;

// Hands out the one shared state; it holds no lock.
RunTimeState& State() { return g_state; }

namespace {

// An array needs at least one element, so this entry only fills the place; kCoreKinds passes a
// count of 0 with it.
const PropertyInfo kNoProperties[1] = {{"", PropertyType::Integer}};
const KindInfo kCoreKinds[] = {
    {"窗口", nullptr, kNoProperties, 0},
};
const LibraryInfo kCoreLibrary = {"Core", kCoreKinds, 1};

LRESULT CALLBACK OwnerWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void CreateOwnerWindow(RunTimeState& s) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = OwnerWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kOwnerClassName;
    RegisterClassW(&wc);
    s.ownerWindow = CreateWindowExW(0, kOwnerClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    wc.hInstance, nullptr);
}

// Each entry gets a place in s.libraries, even one without a notify function, because FindKind
// turns library number n into index n - 1. The first entry starts with kCoreLibrary as its info,
// which a describe reply replaces.
void StartLibraries(RunTimeState& s, const ProgramDescription& d) {
    for (std::uint32_t i = 0; i < d.libraryCount; ++i) {
        const LibraryEntry& entry = d.libraries[i];
        Library lib{&entry, i == 0 ? &kCoreLibrary : nullptr};
        if (entry.notify) {
            // Start comes before describe and hands over the address of RunTimeNotify, through
            // which the library can raise events.
            entry.notify(kLibraryStart, reinterpret_cast<std::uintptr_t>(&RunTimeNotify), 0);
            lib.info = reinterpret_cast<const LibraryInfo*>(entry.notify(kLibraryDescribe, 0, 0));
        }
        s.libraries.push_back(lib);
    }
    s.librariesStarted = true;
}

// Runs after StartLibraries, since the limits list each library's kind count, 0 for one without
// info. A block size of zero means no forms; a size without a block, or a block the reader
// rejects, ends the run.
void ReadForms(RunTimeState& s, const ProgramDescription& d) {
    if (d.formsBlockSize == 0) return;
    forms::Limits limits;
    for (const auto& lib : s.libraries) limits.kindsPerLibrary.push_back(lib.info ? lib.info->kindCount : 0);
    limits.handlerCount = d.codeBase ? d.codeBaseCount : 0;
    if (!d.formsBlock || !forms::Read(d.formsBlock, d.formsBlockSize, limits, &s.forms))
        RunTimeError(L"载入窗口模板数据段出错!");
}

void Initialise() {
    RunTimeState& s = State();
    if (s.initialised) return;
    // Set before the work starts, so a nested or repeated call returns at once.
    s.initialised = true;
    const ProgramDescription& d = kProgramDescription;
    s.heap = GetProcessHeap();
    CreateOwnerWindow(s);
    s.mainThread = GetCurrentThreadId();
    s.constantData = d.constantData;
    s.constantDataSize = d.constantData ? d.constantDataSize : 0;
    s.description = &d;
    StartLibraries(s, d);
    ReadForms(s, d);
}

// Keeps routines in order of registration. A null or repeated one is dropped, so each runs once in
// a clean-up.
void RegisterEndRoutine(Routine routine) {
    auto& list = State().endRoutines;
    if (!routine) return;
    for (Routine r : list)
        if (r == routine) return;
    list.push_back(routine);
}

}  // namespace

// Reached from Run, from the application object's destructor and from RunTimeError, so it has to
// bear being repeated: lists are emptied, handles nulled and flags cleared. cleaningUp turns away
// a nested call.
void EndCleanUp() {
    RunTimeState& s = State();
    if (s.cleaningUp) return;
    s.cleaningUp = true;
    s.forms.clear();
    std::vector<Routine> routines;
    // The list is moved out first, so a routine that registers another cannot disturb this loop;
    // the newcomer is not run in this pass.
    routines.swap(s.endRoutines);
    for (Routine r : routines) r();
    DestroyLoadedWindows();
    if (s.librariesStarted) {
        // Cleared first, so the libraries hear kLibraryEnd once, and only after the windows
        // holding their units have been dealt with.
        s.librariesStarted = false;
        for (const auto& lib : s.libraries)
            if (lib.entry->notify) lib.entry->notify(kLibraryEnd, 0, 0);
    }
    s.libraries.clear();
    ReleaseProgramIcons();
    if (s.ownerWindow) {
        DestroyWindow(s.ownerWindow);
        s.ownerWindow = nullptr;
    }
    s.cleaningUp = false;
}

[[noreturn]] void RunTimeError(const wchar_t* message) {
    std::wstring text = L"运行时出错!\r\n\r\n错误信息：";
    text += message;
    text += L"\r\n";
    MessageBoxW(nullptr, text.c_str(), L"错误", MB_OK | MB_ICONERROR);
    // With the list emptied, no end routine runs after the failure, while the rest of the clean-up
    // still does.
    State().endRoutines.clear();
    EndCleanUp();
    ExitProcess(static_cast<UINT>(-1));
}

std::intptr_t RunTimeNotify(int code, std::uintptr_t arg1, std::uintptr_t) {
    if (code == kRunTimeRaiseEvent && arg1) return RaiseUnitEvent(*reinterpret_cast<const UnitEvent*>(arg1));
    return 0;
}

bool InConstantData(const void* p) {
    const RunTimeState& s = State();
    const char* c = static_cast<const char*>(p);
    // The end is exclusive: with a size of 16, offsets 0 to 15 count as inside.
    return s.constantData && c >= s.constantData && c < s.constantData + s.constantDataSize;
}

// The application object: prepares the run time, calls the program, then ends it.
class Application {
public:
    // A zero from ProgramStart skips the message loop, and exitCode then keeps its initial 0.
    int Run() {
        if (ProgramStart() != 0) RunMessageLoop();
        EndCleanUp();
        return State().exitCode;
    }
    ~Application() { EndCleanUp(); }
};

Application theApplication;

}  // namespace runtime

void RunTimeService(int service, Routine routine) {
    switch (service) {
    case kServiceInitialise: runtime::Initialise(); break;
    case kServiceRegisterEndRoutine: runtime::RegisterEndRoutine(routine); break;
    default: break;
    }
}

void* AllocateRunTimeMemory(std::uint32_t size) {
    // A size of zero becomes one byte. The block comes back zeroed, or null when the heap cannot
    // supply it.
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size ? size : 1);
}

void FreeRunTimeMemory(void* block) {
    // Constant data was not allocated from the heap, so a pointer into it must not reach HeapFree;
    // callers may pass either sort.
    if (!block || runtime::InConstantData(block)) return;
    HeapFree(GetProcessHeap(), 0, block);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return runtime::theApplication.Run(); }
