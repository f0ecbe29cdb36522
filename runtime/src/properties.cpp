// Reading and writing control properties: the common eight here, the rest by the control's kind.
#include <cstring>

#include "runtime_state.h"

// Addresses travel in 32-bit property words.
static_assert(sizeof(void*) == 4, "the run time is for 32-bit Windows");

namespace runtime {
namespace {

// The order is the numbering that callers use, left as 0 to pointer as 7. A kind's own properties
// follow from kCommonCount, 8, so an entry added here would shift them all.
enum CommonProperty : std::int32_t {
    kLeft, kTop, kWidth, kHeight, kTag, kVisible, kDisabled, kPointer,
    kCommonCount,
};

const char kEmptyText[] = "";

// Callers use the result without a null test, so this relies on RunTimeError not returning.
// Controls whose window has been destroyed are passed over.
Unit* FindUnit(std::uint32_t windowId, std::uint32_t controlId) {
    LoadedWindow* window = FindLoadedWindow(windowId);
    if (!window) RunTimeError(L"未载入欲访问窗口组件所在的窗口");
    for (Unit& u : window->units)
        if (u.form->id == controlId && IsWindow(u.hwnd)) return &u;
    RunTimeError(L"指定窗口尚未载入");
}

// A null address reads as an empty text, so users of the result need no null test.
const char* TextAt(std::uint32_t address) {
    const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address));
    return text ? text : kEmptyText;
}

std::uint32_t Address(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

// The size includes the closing zero. The result is null if the memory cannot be had.
char* CopyText(const std::string& text) {
    auto* copy = static_cast<char*>(AllocateRunTimeMemory(static_cast<std::uint32_t>(text.size() + 1)));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// A control's rectangle in its window's client coordinates.
RECT PlaceInParent(HWND unit) {
    RECT r;
    GetWindowRect(unit, &r);
    // Maps the rectangle as two points, its top left and bottom right corners.
    MapWindowPoints(HWND_DESKTOP, GetParent(unit), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A move or resize starts from the current rectangle, replaces one number and sets all four again:
// writing 50 to kTop on a control at 10, 20 sized 100 x 30 gives 10, 50, 100, 30. The other
// properties return before that step.
void WriteCommon(Unit& u, std::int32_t index, std::uint32_t low) {
    const RECT r = PlaceInParent(u.hwnd);
    int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
    const int v = static_cast<std::int32_t>(low);
    switch (index) {
    case kLeft: x = v; break;
    case kTop: y = v; break;
    case kWidth: w = v; break;
    case kHeight: h = v; break;
    case kTag: u.tag = TextAt(low); return;
    case kVisible: ShowWindow(u.hwnd, low ? SW_SHOWNA : SW_HIDE); return;
    case kDisabled: EnableWindow(u.hwnd, !low); return;
    case kPointer: u.pointer = low; return;
    default: return;
    }
    SetWindowPos(u.hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

PropertyValue ReadCommon(const Unit& u, std::int32_t index) {
    const RECT r = PlaceInParent(u.hwnd);
    switch (index) {
    case kLeft: return {static_cast<std::uint32_t>(r.left), 0};
    case kTop: return {static_cast<std::uint32_t>(r.top), 0};
    case kWidth: return {static_cast<std::uint32_t>(r.right - r.left), 0};
    case kHeight: return {static_cast<std::uint32_t>(r.bottom - r.top), 0};
    // Hands out a fresh copy that the caller must free, not the control's own text.
    case kTag: return {Address(CopyText(u.tag)), 0};
    // Windows also reports a control as hidden while its parent is hidden, so this can read 0
    // after 1 was written.
    case kVisible: return {IsWindowVisible(u.hwnd) ? 1u : 0u, 0};
    case kDisabled: return {IsWindowEnabled(u.hwnd) ? 0u : 1u, 0};
    case kPointer: return {u.pointer, 0};
    default: return {0, 0};
    }
}

}  // namespace
}  // namespace runtime

int WriteUnitProperty(std::uint32_t windowId, std::uint32_t controlId, std::int32_t index, std::int32_t member,
                      std::uint32_t low, std::uint32_t high) {
    using namespace runtime;
    (void)member;  // only font values have members, and no kind here has one written by member
    // The control is looked up before the index is checked, so a missing window or control is an
    // error even when the index is bad too.
    Unit& u = *FindUnit(windowId, controlId);
    if (index < 0) return -1;
    if (index < kCommonCount) {
        WriteCommon(u, index, low);
        return 0;
    }
    // Property 33 becomes the kind's own property 25, which exists only if propertyCount is at
    // least 26.
    const std::uint32_t own = static_cast<std::uint32_t>(index - kCommonCount);
    if (own >= u.kind->propertyCount) return -1;
    // The entry hands out all operations as one plain function type, so the pointer must be cast
    // back to its real signature before the call. Null means the kind takes no changes.
    auto changed = reinterpret_cast<PropertyChangedOperation>(u.kind->interfaceEntry(kUnitPropertyChanged));
    if (!changed) return -1;
    PropertyValue value{low, high};
    // Texts go through TextAt, so the kind gets an empty text instead of a null address, and the
    // high word is cleared.
    if (u.kind->properties[own].type == PropertyType::Text) value = {Address(TextAt(low)), 0};
    changed(u.hwnd, static_cast<int>(own), &value);
    return 0;
}

PropertyValue ReadUnitProperty(std::uint32_t windowId, std::uint32_t controlId, std::int32_t index,
                               std::int32_t member) {
    using namespace runtime;
    (void)member;
    const Unit& u = *FindUnit(windowId, controlId);
    if (index < 0) return {0, 0};
    if (index < kCommonCount) return ReadCommon(u, index);
    const std::uint32_t own = static_cast<std::uint32_t>(index - kCommonCount);
    if (own >= u.kind->propertyCount) return {0, 0};
    auto read = reinterpret_cast<ReadPropertyOperation>(u.kind->interfaceEntry(kUnitReadProperty));
    // Stays 0, 0 if the kind offers no read operation.
    PropertyValue value{0, 0};
    if (read) read(u.hwnd, static_cast<int>(own), &value);
    return value;
}
