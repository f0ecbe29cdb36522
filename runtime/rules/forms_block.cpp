#include "forms_block.h"

#include <cstring>
#include <set>

namespace forms {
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
    bool Bytes(std::uint32_t n, const std::uint8_t** p) {
        if (left_ < n) return false;
        *p = data_;
        Skip(n);
        return true;
    }
    // A count of records that each take at least minBytes cannot exceed what is left.
    bool Count(std::uint32_t minBytes, std::uint32_t* n) { return U32(n) && *n <= left_ / minBytes; }
    std::size_t left() const { return left_; }

private:
    void Skip(std::size_t n) { data_ += n; left_ -= n; }
    const std::uint8_t* data_;
    std::size_t left_;
};

constexpr std::uint32_t kBindingBytes = 8;
constexpr std::uint32_t kControlMinBytes = 4 * 12;

bool ReadString(Reader& r, std::string* s) {
    std::uint32_t n;
    const std::uint8_t* p;
    if (!r.U32(&n) || !r.Bytes(n, &p)) return false;
    if (std::memchr(p, 0, n)) return false;
    s->assign(reinterpret_cast<const char*>(p), n);
    return true;
}

bool ReadPlace(Reader& r, Place* p) {
    return r.I32(&p->left) && r.I32(&p->top) && r.I32(&p->width) && r.I32(&p->height);
}

bool ReadEvents(Reader& r, const Limits& limits, std::vector<EventBinding>* events) {
    std::uint32_t n;
    if (!r.Count(kBindingBytes, &n)) return false;
    std::set<std::int32_t> seen;
    for (std::uint32_t i = 0; i < n; ++i) {
        EventBinding b;
        if (!r.I32(&b.event) || !r.I32(&b.handler)) return false;
        if (b.event < 0 || !seen.insert(b.event).second) return false;
        if (b.handler != kNoHandler &&
            (b.handler < 0 || static_cast<std::uint32_t>(b.handler) >= limits.handlerCount))
            return false;
        events->push_back(b);
    }
    return true;
}

bool KnownKind(std::uint32_t kind, const Limits& limits) {
    const std::uint32_t library = KindLibrary(kind);
    const std::uint32_t number = KindNumber(kind);
    return library >= 1 && library <= limits.kindsPerLibrary.size() && number >= 1 &&
           number <= limits.kindsPerLibrary[library - 1];
}

bool ReadControl(Reader& r, const Limits& limits, ControlForm* c) {
    std::uint32_t settingsLength;
    const std::uint8_t* settings;
    if (!r.U32(&c->id) || !r.U32(&c->kind) || !ReadString(r, &c->name) || !ReadPlace(r, &c->place) ||
        !r.U32(&c->flags) || !r.U32(&c->pointer) || !r.U32(&settingsLength) ||
        !r.Bytes(settingsLength, &settings))
        return false;
    if (!KnownKind(c->kind, limits) || c->kind == kWindowKind) return false;
    if (c->flags & ~(kVisible | kDisabled | kTabStop)) return false;
    c->settings.assign(settings, settings + settingsLength);
    return ReadEvents(r, limits, &c->events);
}

bool ReadWindow(Reader& r, const Limits& limits, WindowForm* w) {
    if (!r.U32(&w->id) || !r.U32(&w->kind) || !ReadString(r, &w->name) || !ReadPlace(r, &w->place) ||
        !r.U32(&w->flags) || !r.U32(&w->pointer))
        return false;
    if (w->kind != kWindowKind || !KnownKind(w->kind, limits)) return false;
    if (w->flags & ~(kVisible | kDisabled)) return false;
    if (!ReadEvents(r, limits, &w->events)) return false;
    std::uint32_t n;
    if (!r.Count(kControlMinBytes, &n)) return false;
    std::set<std::uint32_t> ids;
    w->controls.resize(n);
    for (auto& c : w->controls) {
        if (!ReadControl(r, limits, &c) || !ids.insert(c.id).second) return false;
    }
    return true;
}

class Writer {
public:
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Bytes(const void* p, std::size_t n) {
        U32(static_cast<std::uint32_t>(n));
        out_.insert(out_.end(), static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n);
    }
    void Place(const forms::Place& p) { I32(p.left); I32(p.top); I32(p.width); I32(p.height); }
    void Events(const std::vector<EventBinding>& events) {
        U32(static_cast<std::uint32_t>(events.size()));
        for (const auto& e : events) { I32(e.event); I32(e.handler); }
    }
    std::vector<std::uint8_t>& out() { return out_; }

private:
    std::vector<std::uint8_t> out_;
};

}  // namespace

bool Read(const std::uint8_t* data, std::size_t size, const Limits& limits, std::vector<WindowForm>* out) {
    out->clear();
    Reader r(data, size);
    std::uint32_t magic, version, blockSize, n;
    if (!r.U32(&magic) || magic != kMagic || !r.U32(&version) || version != kVersion || !r.U32(&blockSize) ||
        blockSize != size || !r.Count(1, &n))
        return false;
    std::vector<WindowForm> forms(n);
    std::set<std::uint32_t> ids;
    for (auto& w : forms) {
        if (!ReadWindow(r, limits, &w) || !ids.insert(w.id).second) return false;
    }
    if (r.left() != 0) return false;
    *out = std::move(forms);
    return true;
}

std::vector<std::uint8_t> Write(const std::vector<WindowForm>& forms) {
    Writer w;
    w.U32(kMagic);
    w.U32(kVersion);
    w.U32(0);  // block size, patched below
    w.U32(static_cast<std::uint32_t>(forms.size()));
    for (const auto& f : forms) {
        w.U32(f.id);
        w.U32(f.kind);
        w.Bytes(f.name.data(), f.name.size());
        w.Place(f.place);
        w.U32(f.flags);
        w.U32(f.pointer);
        w.Events(f.events);
        w.U32(static_cast<std::uint32_t>(f.controls.size()));
        for (const auto& c : f.controls) {
            w.U32(c.id);
            w.U32(c.kind);
            w.Bytes(c.name.data(), c.name.size());
            w.Place(c.place);
            w.U32(c.flags);
            w.U32(c.pointer);
            w.Bytes(c.settings.data(), c.settings.size());
            w.Events(c.events);
        }
    }
    auto& out = w.out();
    const auto size = static_cast<std::uint32_t>(out.size());
    for (int i = 0; i < 4; ++i) out[8 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return out;
}

std::int32_t FindHandler(const std::vector<EventBinding>& events, std::int32_t event) {
    for (const auto& e : events)
        if (e.event == event) return e.handler;
    return kNoHandler;
}

}  // namespace forms
