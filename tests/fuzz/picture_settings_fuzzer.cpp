// Any byte string given to the picture box's settings reader either reads, within the settings' ranges,
// or is rejected with the settings left as they were; a block that reads is exactly what the writer
// makes of the result.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "picture_settings.h"

namespace {

// Settings no block can hold, to see that a rejected block leaves them alone.
picture::PictureSettings Sentinel() {
    picture::PictureSettings s;
    s.drawMode = -77;
    s.opacity = 999;
    s.picture = {7, 7, 7};
    return s;
}

bool SameSettings(const picture::PictureSettings& a, const picture::PictureSettings& b) {
    return a.drawMode == b.drawMode && a.frameCount == b.frameCount && a.currentFrame == b.currentFrame &&
           a.animate == b.animate && a.picture == b.picture && a.skin == b.skin && a.visible == b.visible &&
           a.opacity == b.opacity && a.pointers == b.pointers && a.disabled == b.disabled &&
           a.cornerSize == b.cornerSize;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A private copy, so that AddressSanitizer sees the block's true end.
    std::vector<std::uint8_t> block(data, data + size);
    picture::PictureSettings s = Sentinel();
    if (!picture::ReadPictureSettings(size ? block.data() : nullptr, size, &s)) {
        if (!SameSettings(s, Sentinel())) std::abort();
        return 0;
    }
    if (s.drawMode < picture::kDrawUnscaled || s.drawMode > picture::kDrawFitted || s.frameCount < 0 ||
        s.currentFrame < 1 || s.opacity < 0 || s.opacity > 255 || s.cornerSize < 0 || !picture::IsBuiltInSkin(s.skin))
        std::abort();
    if (size == 0) {
        if (!SameSettings(s, picture::PictureSettings())) std::abort();
        return 0;
    }
    const auto again = picture::WritePictureSettings(s);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    return 0;
}
