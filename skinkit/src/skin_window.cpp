// SkinWindow (皮肤窗口): the window-frame control.
#include <string>

#include "kit_internal.h"
#include "skinkit/skinkit.h"

namespace skinkit {

const PropertyInfo kSkinWindowProperties[] = {
    {"border style", PropertyType::Integer},          // 0
    {"outer border colour", PropertyType::Colour},    // 1
    {"inner border colour", PropertyType::Colour},    // 2
    {"reserved 3", PropertyType::Integer},            // 3
    {"background picture", PropertyType::Bytes},      // 4
    {"background picture mode", PropertyType::Integer},
    {"control-button images", PropertyType::Bytes},   // 6
    {"show icon", PropertyType::Flag},                // 7
    {"show title", PropertyType::Flag},               // 8
    {"show control buttons", PropertyType::Flag},     // 9
    {"resize by the edges", PropertyType::Flag},      // 10
    {"drag mode", PropertyType::Integer},             // 11
    {"caption band open to controls", PropertyType::Flag},
    {"reserved 13", PropertyType::Integer},           // 13
    {"per-pixel transparent window", PropertyType::Flag},
    {"window opacity", PropertyType::Integer},        // 15
    {"title font", PropertyType::Font},               // 16
    {"title colour", PropertyType::Colour},           // 17
    {"reserved 18", PropertyType::Integer},           // 18
    {"frame layer opacity", PropertyType::Integer},   // 19
    {"minimum width", PropertyType::Integer},         // 20
    {"minimum height", PropertyType::Integer},        // 21
    {"maximum width", PropertyType::Integer},         // 22
    {"maximum height", PropertyType::Integer},        // 23
    {"icon picture", PropertyType::Bytes},            // 24
    {"title", PropertyType::Text},                    // 25
    {"reserved 26", PropertyType::Integer},           // 26
    {"reserved 27", PropertyType::Integer},           // 27
    {"reserved 28", PropertyType::Integer},           // 28
};
const std::uint32_t kSkinWindowPropertyCount = sizeof kSkinWindowProperties / sizeof kSkinWindowProperties[0];

namespace {

enum : int { kTitleProperty = 25 };

struct SkinWindow : Control {
    HWND unit = nullptr;
    std::string title;
};

HWND Create(const CreateUnitArgs* args) {
    auto* frame = new SkinWindow;
    frame->unit = CreateUnitWindow(*args, frame);
    return frame->unit;
}

int PropertyChanged(HWND unit, int own, const PropertyValue* value) {
    auto* frame = static_cast<SkinWindow*>(UnitControl(unit));  // only SkinWindow units get here
    if (frame && own == kTitleProperty)
        frame->title = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(value->low));
    return 0;
}

}  // namespace
}  // namespace skinkit

extern "C" UnitOperation skinkit_GetInterface_SkinWindow(int operation) {
    using namespace skinkit;
    switch (operation) {
    case kUnitCreate: return reinterpret_cast<UnitOperation>(&Create);
    case kUnitPropertyChanged: return reinterpret_cast<UnitOperation>(&PropertyChanged);
    default: return nullptr;
    }
}
