// SkinPicture (皮肤图片框): the picture box. Its picture is decoded once; the layer it hands the
// window's surface is drawn again only when its size or one of its properties changes.
#include <windowsx.h>

#include <memory>
#include <utility>
#include <vector>

#include "kit_internal.h"
#include "picture_render.h"
#include "picture_settings.h"
#include "skinkit/skinkit.h"
#include "surface.h"

namespace skinkit {

const PropertyInfo kSkinPictureProperties[] = {
    {"draw mode", PropertyType::Integer},      // 0
    {"frame count", PropertyType::Integer},    // 1, read-only
    {"current frame", PropertyType::Integer},  // 2
    {"animate", PropertyType::Flag},           // 3
    {"picture", PropertyType::Bytes},          // 4
    {"skin", PropertyType::Bytes},             // 5
    {"visible", PropertyType::Flag},           // 6
    {"opacity", PropertyType::Integer},        // 7
    {"pointers", PropertyType::Bytes},         // 8
    {"disabled", PropertyType::Flag},          // 9
    {"corner size", PropertyType::Integer},    // 10
};
const std::uint32_t kSkinPicturePropertyCount = sizeof kSkinPictureProperties / sizeof kSkinPictureProperties[0];

namespace {

enum OwnProperty : int {
    kDrawMode, kFrameCount, kCurrentFrame, kAnimate, kPicture, kSkin, kVisible, kOpacity, kPointers, kDisabled,
    kCornerSize,
};

// The control's events: the mouse button (1 left, 2 right) and the point in the control.
enum Event : std::int32_t {
    kEventPress = 1,
    kEventRelease = 2,
    kEventDoubleClick = 3,
};

// A byte value: its address in the low word, its length in the high word.
std::vector<std::uint8_t> BytesOf(const PropertyValue& v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(v.low));
    return p ? std::vector<std::uint8_t>(p, p + v.high) : std::vector<std::uint8_t>();
}

class SkinPicture final : public Control, public Layer {
public:
    explicit SkinPicture(picture::PictureSettings settings) : settings_(std::move(settings)) {}

    // Decodes the picture, draws the layer at the control's size and joins the window's surface.
    void Start(HWND unit, int width, int height) {
        unit_ = unit;
        Decode();
        Render(width, height);
        if (Surface* surface = Surface::Of(GetParent(unit_))) surface->Join(this, State());
    }

    void Set(int own, const PropertyValue& value) {
        const auto v = static_cast<std::int32_t>(value.low);
        switch (own) {
        case kDrawMode:
            if (v >= picture::kDrawUnscaled && v <= picture::kDrawFitted) settings_.drawMode = v;
            break;
        case kFrameCount: return;  // read-only: it is the picture's
        case kCurrentFrame:
            if (v >= 1 && v <= settings_.frameCount) settings_.currentFrame = v;
            break;
        case kAnimate: settings_.animate = value.low != 0; return Show();
        case kPicture:
            settings_.picture = BytesOf(value);
            Decode();
            break;
        case kSkin: {
            auto skin = BytesOf(value);
            if (picture::IsBuiltInSkin(skin)) settings_.skin = std::move(skin);
            break;
        }
        case kCornerSize:
            if (v >= 0) settings_.cornerSize = v;
            break;
        // The surface composes these itself: the layer's pixels stay as they are.
        case kVisible: settings_.visible = value.low != 0; return Show();
        case kOpacity:
            if (v >= 0 && v <= 255) settings_.opacity = v;
            return Show();
        case kPointers: settings_.pointers = BytesOf(value); return Show();
        case kDisabled: settings_.disabled = value.low != 0; return Show();
        default: return;
        }
        Render(width_, height_);
        Show();
    }

    LayerPixels Pixels() const override {
        if (pixels_.empty()) return {};
        return {pixels_.data(), width_, height_};
    }

    bool OnUnitMessage(HWND unit, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override {
        switch (msg) {
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
            const bool resized = !(pos->flags & SWP_NOSIZE) && (pos->cx != width_ || pos->cy != height_);
            if (resized) Render(pos->cx, pos->cy);
            if (resized || !(pos->flags & SWP_NOMOVE)) Show();
            return false;  // DefWindowProc still sends WM_MOVE and WM_SIZE
        }
        case WM_ENABLE: Show(); return false;
        case WM_DESTROY:
            if (Surface* surface = Surface::Of(GetParent(unit))) surface->Leave(this);
            return false;
        case WM_LBUTTONDOWN: return Raise(unit, kEventPress, 1, lp, result);
        case WM_RBUTTONDOWN: return Raise(unit, kEventPress, 2, lp, result);
        case WM_LBUTTONUP: return Raise(unit, kEventRelease, 1, lp, result);
        case WM_RBUTTONUP: return Raise(unit, kEventRelease, 2, lp, result);
        case WM_LBUTTONDBLCLK: return Raise(unit, kEventDoubleClick, 1, lp, result);
        default: (void)wp; return false;
        }
    }

private:
    void Decode() {
        picture_.reset();
        settings_.frameCount = 0;
        settings_.currentFrame = 1;
        if (settings_.picture.empty() || !StartGdiplus()) return;
        auto decoded = std::make_unique<DecodedPicture>(settings_.picture);
        if (decoded->Empty()) return;  // not a picture GDI+ can read: the skin alone, silently
        settings_.frameCount = decoded->frameCount();
        picture_ = std::move(decoded);
    }

    // The only place the picture is scaled: at creation, at a new size and when a property is set.
    void Render(int width, int height) {
        width_ = width;
        height_ = height;
        if (!StartGdiplus()) {
            pixels_.clear();
            return;
        }
        RenderPictureLayer(picture_.get(), {settings_.drawMode, settings_.cornerSize, settings_.currentFrame}, width,
                           height, &pixels_);
    }

    LayerState State() const {
        RECT place = {};
        GetWindowRect(unit_, &place);
        MapWindowPoints(HWND_DESKTOP, GetParent(unit_), reinterpret_cast<POINT*>(&place), 2);
        return {place, settings_.visible, settings_.disabled || !IsWindowEnabled(unit_),
                static_cast<std::uint8_t>(settings_.opacity)};
    }

    void Show() {
        if (Surface* surface = Surface::Of(GetParent(unit_))) surface->Update(this, State());
    }

    static bool Raise(HWND unit, Event event, std::int32_t button, LPARAM lp, LRESULT* result) {
        const std::int32_t args[] = {button, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        RaiseEvent(unit, event, 3, args);
        *result = 0;
        return true;
    }

    HWND unit_ = nullptr;
    picture::PictureSettings settings_;
    std::unique_ptr<DecodedPicture> picture_;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0, height_ = 0;
};

HWND Create(const CreateUnitArgs* args) {
    picture::PictureSettings settings;
    if (!args || !picture::ReadPictureSettings(args->settings, args->settingsLength, &settings)) return nullptr;
    auto* control = new SkinPicture(std::move(settings));
    HWND unit = CreateUnitWindow(*args, control);  // owns the control from here, deletes it on failure
    if (unit) control->Start(unit, args->width, args->height);
    return unit;
}

int PropertyChanged(HWND unit, int own, const PropertyValue* value) {
    // Only SkinPicture units get here.
    auto* control = static_cast<SkinPicture*>(UnitControl(unit));
    if (control && value) control->Set(own, *value);
    return 0;
}

}  // namespace

void EndKit() {}

}  // namespace skinkit

extern "C" UnitOperation skinkit_GetInterface_SkinPicture(int operation) {
    using namespace skinkit;
    switch (operation) {
    case kUnitCreate: return reinterpret_cast<UnitOperation>(&Create);
    case kUnitPropertyChanged: return reinterpret_cast<UnitOperation>(&PropertyChanged);
    default: return nullptr;
    }
}
