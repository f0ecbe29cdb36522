// The picture box's settings block: what the form compiler writes and the kit reads.
// Plain C++, no Windows.
//
// Layout, all numbers little-endian:
//   u32 magic "QMPB", u32 version 1,
//   i32 draw mode, i32 frame count, i32 current frame, u8 animate,
//   u32 n + n bytes picture, u32 n + n bytes skin, u8 visible, i32 opacity,
//   u32 n + n bytes pointers, u8 disabled, i32 corner size.
// Nothing may follow. An empty block stands for a new picture box's settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture {

constexpr std::uint32_t kSettingsMagic = 0x42504D51;  // "QMPB"
constexpr std::uint32_t kSettingsVersion = 1;
constexpr std::int32_t kBuiltInSkin = 104;              // the kit's only picture-box skin

enum DrawMode : std::int32_t {
    kDrawUnscaled = 0,
    kDrawStretched = 1,
    kDrawFitted = 2,
};

// The settings of a picture box, in its property order; the defaults are a new picture box's.
struct PictureSettings {
    std::int32_t drawMode = kDrawFitted;
    std::int32_t frameCount = 0;
    std::int32_t currentFrame = 1;
    bool animate = false;
    std::vector<std::uint8_t> picture;
    std::vector<std::uint8_t> skin = {kBuiltInSkin, 0, 0, 0};
    bool visible = true;
    std::int32_t opacity = 255;
    std::vector<std::uint8_t> pointers;
    bool disabled = false;
    std::int32_t cornerSize = 0;
};

// Reads a whole block; false (and *out untouched) for anything damaged or out of range.
// Never reads outside [data, data + size).
bool ReadPictureSettings(const std::uint8_t* data, std::size_t size, PictureSettings* out);

std::vector<std::uint8_t> WritePictureSettings(const PictureSettings& settings);

// The skin bytes name a skin the kit has.
bool IsBuiltInSkin(const std::vector<std::uint8_t>& skin);

}  // namespace picture
