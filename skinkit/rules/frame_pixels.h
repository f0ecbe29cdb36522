// Premultiplied 32-bit BGRA pixels (0xAARRGGBB in memory order B, G, R, A) and the few ways the kit
// combines them. Plain loops: GDI+ would cost milliseconds per call under Wine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frame_layout.h"

namespace frame {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // top row first, stride = width
    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0)
        : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(static_cast<std::size_t>(width) * height, fill) {}
    bool Empty() const { return width == 0 || height == 0; }
    // A new size, keeping the memory already held (large fresh blocks cost page faults).
    void Reset(int w, int h, std::uint32_t fill = 0) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<std::size_t>(width) * height, fill);
    }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A straight (not premultiplied) ARGB colour, premultiplied.
std::uint32_t Premultiply(std::uint32_t argb);
// Scales every channel by alpha / 255, two channels at a time.
inline std::uint32_t Fade(std::uint32_t p, std::uint8_t alpha) {
    if (alpha == 255) return p;
    std::uint32_t ag = (p >> 8) & 0x00FF00FF, rb = p & 0x00FF00FF;
    ag = ag * alpha + 0x00800080;
    ag = ((ag + ((ag >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    rb = rb * alpha + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    return ag << 8 | rb;
}
// Source over destination, both premultiplied; their channels never overflow.
inline std::uint32_t Over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t a = src >> 24;
    if (a == 255) return src;
    return src + Fade(dst, static_cast<std::uint8_t>(255 - a));
}

// Copies area of src into the same place of dst (same sizes).
void CopyArea(const std::uint32_t* src, std::uint32_t* dst, int width, int height, const Rect& area);
// Draws src with its top-left at (x, y) over dst, only inside clip, at the given opacity.
void DrawOver(std::uint32_t* dst, int dstWidth, int dstHeight, const std::uint32_t* src, int srcWidth,
              int srcHeight, int x, int y, const Rect& clip, std::uint8_t opacity = 255);
inline void DrawOver(Image& dst, const Image& src, int x, int y, const Rect& clip, std::uint8_t opacity = 255) {
    DrawOver(dst.pixels.data(), dst.width, dst.height, src.pixels.data(), src.width, src.height, x, y, clip, opacity);
}
void FillOver(Image& dst, const Rect& area, std::uint32_t premultiplied);

// Area-averaged down-scaling (or nearest up-scaling) into width x height.
Image Scaled(const Image& src, int width, int height);

}  // namespace frame
