// Window settings and what they decide, without Windows.
#pragma once

#include <cstdint>

namespace window_rules {

enum class Border { None, FixedNormal, Sizable };

// A window's own settings; the defaults are what a form that stores none gets.
struct WindowSettings {
    Border border = Border::FixedNormal;
    bool hasTitle = false;
    bool controlBox = true;
    bool maximiseButton = false;
    bool minimiseButton = true;
    bool centred = true;
    bool escapeCloses = true;
};

// Style bits, spelled as Windows spells them, so this header needs no windows.h.
enum : std::uint32_t {
    kClipChildren = 0x02000000,
    kCaption = 0x00C00000,
    kSysMenu = 0x00080000,
    kThickFrame = 0x00040000,
    kMinimiseBox = 0x00020000,
    kMaximiseBox = 0x00010000,
};

std::uint32_t StyleFor(const WindowSettings& s);

struct Point {
    std::int32_t x, y;
};

// Centred on a screen of the given full size; halves truncate toward zero.
Point CentredOnScreen(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t width, std::int32_t height);

// Escape closes when no modifier is held.
inline bool IsPlainEscape(bool ctrl, bool shift, bool alt) { return !ctrl && !shift && !alt; }

}  // namespace window_rules
