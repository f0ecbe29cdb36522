// The frame's own artwork, drawn by code: the background picture, the icon picture and the
// control-button images; and the background and outlines composed for a window size.
#pragma once

#include <cstdint>

#include "frame_pixels.h"

namespace frame {

constexpr int kBackgroundWidth = 502, kBackgroundHeight = 141;
constexpr int kIconPictureSize = 100;

Image BackgroundPicture();
Image IconPicture();

enum class Glyph { Minimise, Maximise, Restore, Close };
enum class Look { Normal, Hover, Pressed };
// Sized as its button: 28 x 20, or 39 x 20 for close.
Image ButtonImage(Glyph glyph, Look look);

// The picture's average colour, opaque (0xFFRRGGBB).
std::uint32_t AverageColour(const Image& picture);

// The background of a width x height area: the picture at the top left in its own size, its right and
// bottom bands (a fifth of its width, at least 50) fading from alpha 20 to 250 into the average colour,
// which fills the rest.
Image ComposedBackground(const Image& picture, int width, int height);
// The same, drawn into dst at (x, y) with the average colour given.
void DrawBackground(Image& dst, int x, int y, int width, int height, const Image& picture, std::uint32_t average);
int FadeBand(const Image& picture);

// Outer outline: rounded rectangle (0, 0) of (w - 1) x (h - 1), radius 3; inner: (1, 1) of
// (w - 3) x (h - 3), radius 2. One pixel wide; colours are straight ARGB.
void DrawOutlines(Image& layer, std::uint32_t outerArgb, std::uint32_t innerArgb);

// A soft white glow around the coverage (alpha) of text, at most maxAlpha, made without a blur effect:
// dilated by one pixel, then box-blurred.
Image Glow(const Image& text, std::uint8_t maxAlpha);

}  // namespace frame
