/*
 * Works out a window's style bits and its centred position from plain numbers, with no calls to
 * Windows.
 */
#include "window_rules.h"

namespace window_rules {

// A borderless window gets no caption, whatever else is set. The default settings give 0x02CA0000.
std::uint32_t StyleFor(const WindowSettings& s) {
    std::uint32_t style = kClipChildren;
    if (s.border != Border::None && (s.controlBox || s.hasTitle)) style |= kCaption;
    if (s.controlBox) style |= kSysMenu;
    if (s.border == Border::Sizable) style |= kThickFrame;
    if (s.minimiseButton) style |= kMinimiseBox;
    if (s.maximiseButton) style |= kMaximiseBox;
    return style;
}

Point CentredOnScreen(std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t width, std::int32_t height) {
    return {(screenWidth - width) / 2, (screenHeight - height) / 2};
}

}  // namespace window_rules
