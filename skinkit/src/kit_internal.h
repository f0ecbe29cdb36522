// What the kit's parts share.
#pragma once

#include "runtime/library.h"

namespace skinkit {

// The run time's notification routine, kept from the start notification.
RunTimeNotifyRoutine RunTime();

// Raises an event of a control (its own window) through the run time.
void RaiseEvent(HWND unit, std::int32_t event, std::uint32_t argCount = 0, const std::int32_t* args = nullptr);

// The kit's kinds, as the run time sees them.
extern const PropertyInfo kSkinWindowProperties[];
extern const std::uint32_t kSkinWindowPropertyCount;
extern const PropertyInfo kSkinPictureProperties[];
extern const std::uint32_t kSkinPicturePropertyCount;

// GDI+, started once for the whole process when the first control is prepared; never shut down.
bool StartGdiplus();

// A kit control. Its own (hidden) child window carries its place and size and owns it.
class Control {
public:
    virtual ~Control() = default;
    // Messages to the control's own window; true when handled (with *result).
    virtual bool OnUnitMessage(HWND unit, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
        (void)unit; (void)msg; (void)wp; (void)lp; (void)result;
        return false;
    }
};

// Creates the control's own window; the window deletes the control at WM_NCDESTROY.
// On failure the control is deleted and null returned.
HWND CreateUnitWindow(const CreateUnitArgs& args, Control* control);
Control* UnitControl(HWND unit);

void EndKit();

}  // namespace skinkit
