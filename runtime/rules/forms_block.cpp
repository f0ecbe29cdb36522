/*
 * Turns a stored block into window and control records and back again. Read checks the header,
 * then goes down through each window, its events and its controls, and the first value that does
 * not fit or breaks a rule fails the whole block. Write puts out the same fields in the same order
 * without checking them, so a field added on one side must be added at the same place on the
 * other. The version number should change with the layout, as Read accepts just one.
 */
#include "forms_block.h"

#include "byte_stream.h"

#include <cstring>
#include <set>

namespace forms {
namespace {

constexpr std::uint32_t kBindingBytes = 8;
constexpr std::uint32_t kControlMinBytes = 4 * 12;

bool ReadString(ByteReader& r, std::string* s) {
    std::uint32_t n;
    const std::uint8_t* p;
    if (!r.U32(&n) || !r.Bytes(n, &p)) return false;
    // A zero byte inside a name would cut it short wherever it is used as a C string. An empty
    // name is accepted.
    if (std::memchr(p, 0, n)) return false;
    s->assign(reinterpret_cast<const char*>(p), n);
    return true;
}

bool ReadPlace(ByteReader& r, Place* p) {
    return r.I32(&p->left) && r.I32(&p->top) && r.I32(&p->width) && r.I32(&p->height);
}

bool ReadEvents(ByteReader& r, const Limits& limits, std::vector<EventBinding>* events) {
    std::uint32_t n;
    if (!r.Count(kBindingBytes, &n)) return false;
    std::set<std::int32_t> seen;
    for (std::uint32_t i = 0; i < n; ++i) {
        EventBinding b;
        if (!r.I32(&b.event) || !r.I32(&b.handler)) return false;
        // Each event may be bound once, so FindHandler's first match is also the only one.
        if (b.event < 0 || !seen.insert(b.event).second) return false;
        // With a handlerCount of 3, the handlers 0 to 2 and kNoHandler pass.
        if (b.handler != kNoHandler &&
            (b.handler < 0 || static_cast<std::uint32_t>(b.handler) >= limits.handlerCount))
            return false;
        events->push_back(b);
    }
    return true;
}

// Kind 0x00020003 is kind 3 of library 2 and passes if kindsPerLibrary[1] is at least 3. The test
// for library 0 must stay ahead of the lookup, which subtracts 1.
bool KnownKind(std::uint32_t kind, const Limits& limits) {
    const std::uint32_t library = KindLibrary(kind);
    const std::uint32_t number = KindNumber(kind);
    return library >= 1 && library <= limits.kindsPerLibrary.size() && number >= 1 &&
           number <= limits.kindsPerLibrary[library - 1];
}

bool ReadControl(ByteReader& r, const Limits& limits, ControlForm* c) {
    if (!r.U32(&c->id) || !r.U32(&c->kind) || !ReadString(r, &c->name) || !ReadPlace(r, &c->place) ||
        !r.U32(&c->flags) || !r.U32(&c->pointer) || !r.Blob(&c->settings))
        return false;
    if (!KnownKind(c->kind, limits) || c->kind == kWindowKind) return false;
    // Unknown bits count as damage: the mask allows 0 to 7, so 8 fails. Windows allow only 0 to 3,
    // which rules out kTabStop.
    if (c->flags & ~(kVisible | kDisabled | kTabStop)) return false;
    return ReadEvents(r, limits, &c->events);
}

bool ReadWindow(ByteReader& r, const Limits& limits, WindowForm* w) {
    if (!r.U32(&w->id) || !r.U32(&w->kind) || !ReadString(r, &w->name) || !ReadPlace(r, &w->place) ||
        !r.U32(&w->flags) || !r.U32(&w->pointer))
        return false;
    if (w->kind != kWindowKind || !KnownKind(w->kind, limits)) return false;
    if (w->flags & ~(kVisible | kDisabled)) return false;
    if (!ReadEvents(r, limits, &w->events)) return false;
    std::uint32_t n;
    if (!r.Count(kControlMinBytes, &n)) return false;
    std::set<std::uint32_t> ids;
    // Count has already held n to what the remaining bytes allow, so a damaged count cannot ask
    // for a huge allocation.
    w->controls.resize(n);
    for (auto& c : w->controls) {
        // Ids must differ within one window; two windows may use the same control id.
        if (!ReadControl(r, limits, &c) || !ids.insert(c.id).second) return false;
    }
    return true;
}

void WritePlace(ByteWriter& w, const Place& p) {
    w.I32(p.left);
    w.I32(p.top);
    w.I32(p.width);
    w.I32(p.height);
}

void WriteEvents(ByteWriter& w, const std::vector<EventBinding>& events) {
    w.U32(static_cast<std::uint32_t>(events.size()));
    for (const auto& e : events) {
        w.I32(e.event);
        w.I32(e.handler);
    }
}

}  // namespace

bool Read(const std::uint8_t* data, std::size_t size, const Limits& limits, std::vector<WindowForm>* out) {
    out->clear();
    ByteReader r(data, size);
    std::uint32_t magic, version, blockSize, n;
    if (!r.U32(&magic) || magic != kMagic || !r.U32(&version) || version != kVersion || !r.U32(&blockSize) ||
        blockSize != size || !r.Count(1, &n))
        return false;
    // Filled locally and moved to the caller at the very end, so a failure halfway leaves out
    // empty.
    std::vector<WindowForm> forms(n);
    std::set<std::uint32_t> ids;
    for (auto& w : forms) {
        if (!ReadWindow(r, limits, &w) || !ids.insert(w.id).second) return false;
    }
    // Bytes left after the last window mean the counts and the block disagree.
    if (r.left() != 0) return false;
    *out = std::move(forms);
    return true;
}

std::vector<std::uint8_t> Write(const std::vector<WindowForm>& forms) {
    ByteWriter w;
    w.U32(kMagic);
    w.U32(kVersion);
    w.U32(0);  // block size, patched below
    w.U32(static_cast<std::uint32_t>(forms.size()));
    for (const auto& f : forms) {
        w.U32(f.id);
        w.U32(f.kind);
        w.Blob(f.name.data(), f.name.size());
        WritePlace(w, f.place);
        w.U32(f.flags);
        w.U32(f.pointer);
        WriteEvents(w, f.events);
        w.U32(static_cast<std::uint32_t>(f.controls.size()));
        for (const auto& c : f.controls) {
            w.U32(c.id);
            w.U32(c.kind);
            w.Blob(c.name.data(), c.name.size());
            WritePlace(w, c.place);
            w.U32(c.flags);
            w.U32(c.pointer);
            w.Blob(c.settings);
            WriteEvents(w, c.events);
        }
    }
    // Offset 8 lies just past the magic and version. The size includes the header, as Read
    // compares it with the full length.
    w.PatchU32(8, static_cast<std::uint32_t>(w.out().size()));
    return std::move(w.out());
}

std::int32_t FindHandler(const std::vector<EventBinding>& events, std::int32_t event) {
    for (const auto& e : events)
        if (e.event == event) return e.handler;
    return kNoHandler;
}

}  // namespace forms
