// The drawing surface of a window the kit has attached to: the window's whole content, composed
// from the frame (bottom) and the layers of the other kit controls above it, into one bitmap that
// WM_PAINT copies to the window.
#pragma once

#include <windows.h>

#include <cstdint>

namespace skinkit {

// Pixels a control hands to the surface: 32-bit premultiplied BGRA, top row first, stride = width * 4.
struct LayerPixels {
    const std::uint32_t* bits = nullptr;  // null: nothing to draw
    int width = 0;
    int height = 0;
};

// What the surface needs of a control drawn above the frame.
class Layer {
public:
    virtual ~Layer() = default;
    virtual LayerPixels Pixels() const = 0;
};

struct LayerState {
    RECT place;          // in the window, from its top-left corner (the frame leaves no non-client area)
    bool visible;
    bool disabled;
    std::uint8_t opacity;  // 255 opaque
};

class Surface {
public:
    // The surface of a window the kit has attached to, or null.
    static Surface* Of(HWND window);
    // Attaches the kit to the window if it is not yet attached; null if that fails.
    static Surface* Attach(HWND window);

    // The layer goes above every layer already joined.
    virtual void Join(Layer* layer, const LayerState& state) = 0;
    // The layer's state or pixels changed: compose again where it lies (and where it lay).
    virtual void Update(Layer* layer, const LayerState& state) = 0;
    virtual void Leave(Layer* layer) = 0;

protected:
    virtual ~Surface() = default;
};

}  // namespace skinkit
