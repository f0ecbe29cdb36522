// The kit attached to a window: its handling goes in front of the window's own, the window has no
// non-client area, and its whole content is composed into one DIB section that WM_PAINT copies.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "frame_layout.h"
#include "surface.h"

namespace skinkit {

// The bottom layer of an attached window (the frame): it draws the window's size and takes its
// messages before anyone else.
class BottomLayer {
public:
    virtual ~BottomLayer() = default;
    // Pixels of the whole window, width x height as last given to OnWindowSize.
    virtual const std::uint32_t* BottomPixels() const = 0;
    // The window's size changed (and at joining): rebuild for it.
    virtual void OnWindowSize(int width, int height) = 0;
    // First go at the window's messages; true when handled (with *result).
    virtual bool OnWindowMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) = 0;
    // Where the layers above may draw.
    virtual frame::Rect LayerClip(int width, int height) const = 0;
};

class AttachedWindow final : public Surface {
public:
    static AttachedWindow* Find(HWND window);
    static AttachedWindow* AttachTo(HWND window);

    void Join(Layer* layer, const LayerState& state) override;
    void Update(Layer* layer, const LayerState& state) override;
    void Leave(Layer* layer) override;

    // The bottom may be set once; null when it goes.
    void SetBottom(BottomLayer* bottom);
    // The bottom's pixels changed inside area: compose it again and have it painted.
    void Redraw(const frame::Rect& area);
    // The window's handling behind the kit's.
    LRESULT CallPrevious(UINT msg, WPARAM wp, LPARAM lp) const;
    HWND window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }

    AttachedWindow(const AttachedWindow&) = delete;
    AttachedWindow& operator=(const AttachedWindow&) = delete;

private:
    explicit AttachedWindow(HWND window);
    ~AttachedWindow() override;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void Resize(int width, int height);
    void Compose(const frame::Rect& area);
    frame::Rect PlaceOf(const LayerState& state) const;

    struct Joined {
        Layer* layer;
        LayerState state;
    };

    HWND window_;
    WNDPROC previous_ = nullptr;
    BottomLayer* bottom_ = nullptr;
    std::vector<Joined> layers_;  // bottom first
    int width_ = 0, height_ = 0;
    // The composed content: a top-down 32-bit DIB section selected into its own memory DC.
    HDC dc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int depth_ = 0;       // nesting of Proc calls
    bool destroyed_ = false;
};

}  // namespace skinkit
