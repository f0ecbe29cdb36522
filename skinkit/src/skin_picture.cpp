// SkinPicture (皮肤图片框): the picture box.
#include "kit_internal.h"
#include "skinkit/skinkit.h"

namespace skinkit {

const PropertyInfo kSkinPictureProperties[] = {
    {"draw mode", PropertyType::Integer},      // 0
    {"frame count", PropertyType::Integer},    // 1
    {"current frame", PropertyType::Integer},  // 2
    {"animate", PropertyType::Flag},           // 3
    {"picture", PropertyType::Bytes},          // 4
    {"skin", PropertyType::Bytes},             // 5
    {"visible", PropertyType::Flag},           // 6
    {"opacity", PropertyType::Integer},        // 7
    {"pointers", PropertyType::Bytes},         // 8
    {"disabled", PropertyType::Flag},          // 9
    {"corner size", PropertyType::Integer},    // 10
};
const std::uint32_t kSkinPicturePropertyCount = sizeof kSkinPictureProperties / sizeof kSkinPictureProperties[0];

namespace {

struct SkinPicture : Control {
    HWND unit = nullptr;
};

HWND Create(const CreateUnitArgs* args) {
    auto* picture = new SkinPicture;
    picture->unit = CreateUnitWindow(*args, picture);
    return picture->unit;
}

int PropertyChanged(HWND, int, const PropertyValue*) { return 0; }

}  // namespace

void EndKit() {}

}  // namespace skinkit

extern "C" UnitOperation skinkit_GetInterface_SkinPicture(int operation) {
    using namespace skinkit;
    switch (operation) {
    case kUnitCreate: return reinterpret_cast<UnitOperation>(&Create);
    case kUnitPropertyChanged: return reinterpret_cast<UnitOperation>(&PropertyChanged);
    default: return nullptr;
    }
}
