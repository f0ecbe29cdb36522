#include "picture_settings.h"

#include <utility>

namespace picture {
namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}

    bool U32(std::uint32_t* v) {
        if (left_ < 4) return false;
        *v = std::uint32_t(data_[0]) | std::uint32_t(data_[1]) << 8 | std::uint32_t(data_[2]) << 16 |
             std::uint32_t(data_[3]) << 24;
        Skip(4);
        return true;
    }
    bool I32(std::int32_t* v) {
        std::uint32_t u;
        if (!U32(&u)) return false;
        *v = static_cast<std::int32_t>(u);
        return true;
    }
    // A flag is stored as 0 or 1; anything else is damage.
    bool Flag(bool* v) {
        if (left_ < 1 || data_[0] > 1) return false;
        *v = data_[0] == 1;
        Skip(1);
        return true;
    }
    bool Bytes(std::vector<std::uint8_t>* v) {
        std::uint32_t n;
        if (!U32(&n) || left_ < n) return false;
        v->assign(data_, data_ + n);
        Skip(n);
        return true;
    }
    std::size_t left() const { return left_; }

private:
    void Skip(std::size_t n) { data_ += n; left_ -= n; }
    const std::uint8_t* data_;
    std::size_t left_;
};

void PutU32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutBytes(std::vector<std::uint8_t>& b, const std::vector<std::uint8_t>& v) {
    PutU32(b, static_cast<std::uint32_t>(v.size()));
    b.insert(b.end(), v.begin(), v.end());
}

bool InRange(std::int32_t v, std::int32_t low, std::int32_t high) { return v >= low && v <= high; }

}  // namespace

bool IsBuiltInSkin(const std::vector<std::uint8_t>& skin) {
    return skin == std::vector<std::uint8_t>{kBuiltInSkin, 0, 0, 0};
}

bool ReadPictureSettings(const std::uint8_t* data, std::size_t size, PictureSettings* out) {
    if (size == 0) {
        *out = PictureSettings();
        return true;
    }
    if (!data) return false;
    Reader r(data, size);
    std::uint32_t magic, version;
    if (!r.U32(&magic) || magic != kSettingsMagic || !r.U32(&version) || version != kSettingsVersion) return false;
    PictureSettings s;
    if (!r.I32(&s.drawMode) || !r.I32(&s.frameCount) || !r.I32(&s.currentFrame) || !r.Flag(&s.animate) ||
        !r.Bytes(&s.picture) || !r.Bytes(&s.skin) || !r.Flag(&s.visible) || !r.I32(&s.opacity) ||
        !r.Bytes(&s.pointers) || !r.Flag(&s.disabled) || !r.I32(&s.cornerSize) || r.left() != 0)
        return false;
    if (!InRange(s.drawMode, kDrawUnscaled, kDrawFitted) || s.frameCount < 0 || s.currentFrame < 1 ||
        !IsBuiltInSkin(s.skin) || !InRange(s.opacity, 0, 255) || s.cornerSize < 0)
        return false;
    *out = std::move(s);
    return true;
}

std::vector<std::uint8_t> WritePictureSettings(const PictureSettings& s) {
    std::vector<std::uint8_t> b;
    b.reserve(64 + s.picture.size() + s.pointers.size());
    PutU32(b, kSettingsMagic);
    PutU32(b, kSettingsVersion);
    PutU32(b, static_cast<std::uint32_t>(s.drawMode));
    PutU32(b, static_cast<std::uint32_t>(s.frameCount));
    PutU32(b, static_cast<std::uint32_t>(s.currentFrame));
    b.push_back(s.animate ? 1 : 0);
    PutBytes(b, s.picture);
    PutBytes(b, s.skin);
    b.push_back(s.visible ? 1 : 0);
    PutU32(b, static_cast<std::uint32_t>(s.opacity));
    PutBytes(b, s.pointers);
    b.push_back(s.disabled ? 1 : 0);
    PutU32(b, static_cast<std::uint32_t>(s.cornerSize));
    return b;
}

}  // namespace picture
