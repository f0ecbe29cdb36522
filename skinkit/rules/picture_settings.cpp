/*
 * Turns a picture box's settings into a byte block and back. ReadPictureSettings and
 * WritePictureSettings go through the fields in the same order, so a change to one needs the same
 * change in the other. Reading fills a local copy that is handed over after the last check.
 */
#include "picture_settings.h"

#include <utility>

#include "byte_stream.h"

namespace picture {
namespace {

bool InRange(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

}  // namespace

bool IsBuiltInSkin(const std::vector<std::uint8_t>& skin) {
    // The length must match too: exactly four bytes, low byte first.
    return skin == std::vector<std::uint8_t>{kBuiltInSkin, 0, 0, 0};
}

bool ReadPictureSettings(const std::uint8_t* data, std::size_t size, PictureSettings* out) {
    // Tested before data, so a null pointer with size 0 still gives the defaults.
    if (size == 0) {
        *out = PictureSettings();
        return true;
    }
    if (!data) return false;
    ByteReader r(data, size);
    std::uint32_t magic, version;
    if (!r.U32(&magic) || magic != kSettingsMagic || !r.U32(&version) || version != kSettingsVersion) return false;
    PictureSettings s;
    // || runs left to right and stops at the first failure, so the order of these calls is the
    // block's layout.
    if (!r.I32(&s.drawMode) || !r.I32(&s.frameCount) || !r.I32(&s.currentFrame) || !r.Flag(&s.animate) ||
        !r.Blob(&s.picture) || !r.Blob(&s.skin) || !r.Flag(&s.visible) || !r.I32(&s.opacity) ||
        !r.Blob(&s.pointers) || !r.Flag(&s.disabled) || !r.I32(&s.cornerSize) || r.left() != 0)
        return false;
    // currentFrame counts from 1 and isn't compared with frameCount, as the defaults pair frame 1
    // with a count of 0.
    if (!InRange(s.drawMode, kDrawUnscaled, kDrawFitted) || s.frameCount < 0 || s.currentFrame < 1 ||
        !IsBuiltInSkin(s.skin) || !InRange(s.opacity, 0, 255) || s.cornerSize < 0)
        return false;
    *out = std::move(s);
    return true;
}

std::vector<std::uint8_t> WritePictureSettings(const PictureSettings& s) {
    ByteWriter w;
    // The fixed fields, length prefixes and four skin bytes take 47 bytes, so 64 covers them.
    w.Reserve(64 + s.picture.size() + s.pointers.size());
    w.U32(kSettingsMagic);
    w.U32(kSettingsVersion);
    w.I32(s.drawMode);
    w.I32(s.frameCount);
    w.I32(s.currentFrame);
    w.Flag(s.animate);
    w.Blob(s.picture);
    w.Blob(s.skin);
    w.Flag(s.visible);
    w.I32(s.opacity);
    w.Blob(s.pointers);
    w.Flag(s.disabled);
    w.I32(s.cornerSize);
    return std::move(w.out());
}

}  // namespace picture
