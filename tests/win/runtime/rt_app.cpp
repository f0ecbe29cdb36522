// A program on the run time whose hooks and handlers log what happens, with one misbehaviour per mode:
//   rt_app.exe MODE        (the log file is QM_TEST_LOG)
// normal, bare, missing-form, destroy-in-created, load-twice, write-unloaded-window, write-unknown-control.
// Built also with RT_FORMS_DAMAGED (a forms block that is not one) and RT_FORMS_EMPTY (a block of size 0).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "skinkit/skinkit.h"
#include "test_program.h"

namespace {

constexpr std::uint32_t kMain = 0x52010001, kBare = 0x52010002;
constexpr std::uint32_t kFrame = 0x16010002, kPicture = 0x16010039;

const char kConstantData[] = "Quillmoor\0";
std::string g_mode;

#if defined(RT_FORMS_DAMAGED)
// A header that claims more than the block holds.
const std::uint8_t kDamagedBlock[] = {0x51, 0x4D, 0x46, 0x42, 1, 0, 0, 0, 24, 0, 0, 0, 5, 0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0};
#define RT_FORMS kDamagedBlock, sizeof kDamagedBlock
#elif defined(RT_FORMS_EMPTY)
#define RT_FORMS kFormsBlock, 0
#else
#define RT_FORMS kFormsBlock, kFormsBlockSize
#endif

HWND MainWindow() {
    // The window of this thread of the run time's class that is loaded: found by its class.
    return FindWindowW(L"QuillmoorRunTimeWindow", nullptr);
}

void StartupHook() { Log("startup-hook"); }
void EndHook() { Log("end-hook"); }
void SecondEndRoutine() { Log("second-end-routine"); }

}  // namespace

void OnCreated() {
    HWND w = MainWindow();
    char line[128];
    std::snprintf(line, sizeof line, "created visible=%d", w && IsWindowVisible(w) ? 1 : 0);
    Log(line);
    if (g_mode == "bare") {
        std::snprintf(line, sizeof line, "class brush hollow=%d",
                      reinterpret_cast<HGDIOBJ>(GetClassLongPtrW(w, GCLP_HBRBACKGROUND)) == GetStockObject(NULL_BRUSH));
        Log(line);
    }
    if (g_mode == "destroy-in-created") DestroyWindow(w);
    if (g_mode == "write-unloaded-window") WriteUnitProperty(0x52010099, kFrame, 33, -1, 0, 0);
    if (g_mode == "write-unknown-control") WriteUnitProperty(kMain, 0x16019999, 33, -1, 0, 0);
    if (g_mode == "normal") {
        // Both controls exist: reading their common left property must not end the program.
        const PropertyValue left = ReadUnitProperty(kMain, kPicture, 0, -1);
        std::snprintf(line, sizeof line, "picture-left=%d", static_cast<int>(left.low));
        Log(line);
        WriteUnitProperty(kMain, kFrame, 33, -1,
                          static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(kConstantData)), 0);
    }
}
void OnCloseRequest() { Log("close-request"); }
void OnCanClose() { Log("can-close"); }
void OnAboutToBeDestroyed() { Log("about-to-be-destroyed"); }
void OnMoved() { Log("moved"); }
void OnResized() { Log("resized"); }

extern const ProgramDescription kProgramDescription = {
    {3, 0, 0x10079},
    kFormsCodeBase, kFormsCodeBaseCount,
    kConstantData, sizeof kConstantData,
    RT_FORMS,
    kTestLibraries, 2,
    nullptr, 0,
};

int ProgramStart() {
    g_mode = TestMode();
    Log("mode " + g_mode);

    RunTimeService(kServiceInitialise);
    StartupHook();
    RunTimeService(kServiceRegisterEndRoutine, &EndHook);
    RunTimeService(kServiceRegisterEndRoutine, &SecondEndRoutine);
    RunTimeService(kServiceRegisterEndRoutine, &EndHook);  // already there: stays once, in its first place
    const std::uint32_t window = g_mode == "missing-form" ? 0x52019999 : g_mode == "bare" ? kBare : kMain;
    LoadStartWindow(window);
    Log("loaded");
    if (g_mode == "load-twice") {
        LoadStartWindow(window);
        Log("loaded again");
    }
    RunMessageLoop();
    Log("loop returned");
    return 0;
}
