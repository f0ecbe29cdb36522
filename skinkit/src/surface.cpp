// The drawing surface of an attached window.
#include "surface.h"

namespace skinkit {

Surface* Surface::Of(HWND) { return nullptr; }

}  // namespace skinkit
