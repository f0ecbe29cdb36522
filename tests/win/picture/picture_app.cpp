// A program on the run time and the kit with the main window's frame and a picture control:
//   picture_app.exe MODE
// undecodable (an undecodable picture), frame-only (no picture control), draw-mode-0 (the real
// picture, switched to draw mode 0 by a property write when the window is created), resize (the
// real picture, its control made 200 x 150 when the window is created).
// Built also with PICTURE_SETTINGS_DAMAGED: the first picture control's settings block is damaged.
#include <windows.h>

#include <cstring>
#include <string>

#include "runtime/library.h"
#include "runtime/runtime.h"
#include "skinkit/skinkit.h"
#include "test_program.h"

namespace {

constexpr std::uint32_t kFrame = 0x16010002, kPicture = 0x16010039;
constexpr std::int32_t kWidthProperty = 2, kHeightProperty = 3, kTitleProperty = 33, kDrawModeProperty = 8;

const char kConstantData[] = "Quillmoor\0";
std::string g_mode;
std::uint32_t g_window = 0x52010001;

// The forms block the run time reads: a copy, so that the damaged build can spoil it.
std::uint8_t g_forms[1 << 17];

std::uint32_t Address(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

void CopyForms() {
    if (kFormsBlockSize > sizeof g_forms) return;
    std::memcpy(g_forms, kFormsBlock, kFormsBlockSize);
#if defined(PICTURE_SETTINGS_DAMAGED)
    // The picture-box block starts "QMPB" and its version; an unknown version is damage.
    for (std::uint32_t i = 0; i + 8 <= kFormsBlockSize; ++i)
        if (std::memcmp(g_forms + i, "QMPB", 4) == 0) {
            g_forms[i + 4] = 99;
            break;
        }
#endif
}

}  // namespace

void OnCreated() {
    WriteUnitProperty(g_window, kFrame, kTitleProperty, kWholeValue, Address(kConstantData), 0);
    if (g_mode == "draw-mode-0") WriteUnitProperty(g_window, kPicture, kDrawModeProperty, kWholeValue, 0, 0);
    if (g_mode == "resize") {
        WriteUnitProperty(g_window, kPicture, kWidthProperty, kWholeValue, 200, 0);
        WriteUnitProperty(g_window, kPicture, kHeightProperty, kWholeValue, 150, 0);
    }
}

extern const ProgramDescription kProgramDescription = {
    {3, 0, 0x10079},
    kFormsCodeBase, kFormsCodeBaseCount,
    kConstantData, sizeof kConstantData,
    g_forms, kFormsBlockSize,
    kTestLibraries, 2,
    nullptr, 0,
};

int ProgramStart() {
    g_mode = TestMode();
    if (g_mode == "frame-only") g_window = 0x52010002;
    if (g_mode == "draw-mode-0" || g_mode == "resize") g_window = 0x52010003;
    CopyForms();
    RunTimeService(kServiceInitialise);
    LoadStartWindow(g_window);
    RunMessageLoop();
    return 0;
}
