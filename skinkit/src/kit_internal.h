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

// A child window of the kit's own class, carrying a control's place and size.
HWND CreateUnitWindow(const CreateUnitArgs& args, void* control);
void* UnitControl(HWND unit);

void EndKit();

}  // namespace skinkit
