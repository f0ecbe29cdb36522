// The picture box's picture and layer: decoded once by GDI+, drawn with skin 104 into the
// control's cached layer.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "picture_layout.h"

namespace Gdiplus {
class Bitmap;
}

namespace skinkit {

// A picture decoded from its bytes; empty when there are none or GDI+ cannot read them.
class DecodedPicture {
public:
    explicit DecodedPicture(const std::vector<std::uint8_t>& bytes);
    ~DecodedPicture();
    DecodedPicture(const DecodedPicture&) = delete;
    DecodedPicture& operator=(const DecodedPicture&) = delete;

    bool Empty() const { return !bitmap_; }
    picture::Size size() const { return size_; }
    int frameCount() const { return frameCount_; }  // along the time dimension; a still picture has 1
    // Makes the 1-based frame the one drawn; false if there is no such frame.
    bool SelectFrame(int frame);
    Gdiplus::Bitmap* bitmap() const { return bitmap_.get(); }

private:
    IStream* stream_ = nullptr;  // GDI+ may read the stream for as long as the bitmap lives
    std::unique_ptr<Gdiplus::Bitmap> bitmap_;
    picture::Size size_ = {0, 0};
    int frameCount_ = 0;
};

struct PictureLook {
    std::int32_t drawMode;
    std::int32_t cornerSize;
    int currentFrame;
};

// A layer no larger than this many pixels is drawn; larger ones stay empty.
constexpr std::int64_t kMaxLayerPixels = 4096 * 4096;

// Draws the whole layer: cleared, the skin, then the picture (when there is one) by draw mode.
// pixels becomes width x height premultiplied BGRA, top row first; empty if it cannot be drawn.
void RenderPictureLayer(DecodedPicture* picture, const PictureLook& look, int width, int height,
                        std::vector<std::uint32_t>* pixels);

}  // namespace skinkit
