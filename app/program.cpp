// Quillmoor: its start routine, hooks, handler and how it declares itself to the run time.
#include <cstdint>

#include "main_form.h"
#include "runtime/library.h"
#include "runtime/runtime.h"
#include "skinkit/skinkit.h"

namespace {

// The program's constant texts, in GBK.
const char kConstantData[] = "Quillmoor\0";
const char* const kTitle = kConstantData;

const LibraryEntry kLibraries[] = {
    {"Core", nullptr},
    {"SkinKit", &skinkit_ProcessNotifyLib},
};

void StartupHook() {}

void EndHook() {}

}  // namespace

extern const ProgramDescription kProgramDescription = {
    {3, 0, 0x10079},
    kFormsCodeBase, kFormsCodeBaseCount,
    kConstantData, sizeof kConstantData,
    kFormsBlock, kFormsBlockSize,
    kLibraries, sizeof kLibraries / sizeof kLibraries[0],
    nullptr, 0,
};

void OnMainWindowCreated() {
    WriteUnitProperty(kMainWindowId, kFrameControlId, kFrameTitleProperty, kWholeValue,
                      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(kTitle)), 0);
}

int ProgramStart() {
    RunTimeService(kServiceInitialise);
    StartupHook();
    RunTimeService(kServiceRegisterEndRoutine, &EndHook);
    LoadStartWindow(kMainWindowId);
    RunMessageLoop();
    return 0;
}
