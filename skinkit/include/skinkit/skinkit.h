// SkinKit: skinned controls drawn with GDI+. The run time reaches it only through these entries.
#pragma once

#include "runtime/library.h"

extern "C" {
std::intptr_t skinkit_ProcessNotifyLib(int code, std::uintptr_t arg1, std::uintptr_t arg2);
UnitOperation skinkit_GetInterface_SkinWindow(int operation);
UnitOperation skinkit_GetInterface_SkinPicture(int operation);
}
