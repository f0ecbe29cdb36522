// The stored form of a program's windows: reading (with full validation) and writing.
// Plain C++, no Windows: the run time reads it, the form compiler writes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forms {

constexpr std::uint32_t kMagic = 0x42464D51;  // "QMFB"
constexpr std::uint32_t kVersion = 1;
constexpr std::int32_t kNoHandler = -1;

// Kind numbers: library (from 1) in the high half, kind within it (from 1) in the low half.
constexpr std::uint32_t MakeKind(std::uint32_t library, std::uint32_t kind) { return library << 16 | kind; }
constexpr std::uint32_t KindLibrary(std::uint32_t kind) { return kind >> 16; }
constexpr std::uint32_t KindNumber(std::uint32_t kind) { return kind & 0xFFFF; }
constexpr std::uint32_t kWindowKind = MakeKind(1, 1);

enum Flags : std::uint32_t {
    kVisible = 1u << 0,
    kDisabled = 1u << 1,
    kTabStop = 1u << 2,
};

struct EventBinding {
    std::int32_t event;
    std::int32_t handler;  // index into the code base, or kNoHandler
};

struct Place {
    std::int32_t left, top, width, height;
};

struct ControlForm {
    std::uint32_t id;
    std::uint32_t kind;
    std::string name;      // as stored (GBK)
    Place place;
    std::uint32_t flags;
    std::uint32_t pointer;
    std::vector<std::uint8_t> settings;
    std::vector<EventBinding> events;
};

struct WindowForm {
    std::uint32_t id;
    std::uint32_t kind;
    std::string name;
    Place place;
    std::uint32_t flags;
    std::uint32_t pointer;
    std::vector<EventBinding> events;
    std::vector<ControlForm> controls;  // stacking order, top first
};

// What the reader checks kind numbers and handler references against.
struct Limits {
    std::vector<std::uint32_t> kindsPerLibrary;  // [n - 1]: how many kinds library n has
    std::uint32_t handlerCount;
};

// Reads a whole block; false (and no forms) for anything damaged. Never reads outside [data, data + size).
bool Read(const std::uint8_t* data, std::size_t size, const Limits& limits, std::vector<WindowForm>* out);

std::vector<std::uint8_t> Write(const std::vector<WindowForm>& forms);

// The handler bound to an event, or kNoHandler.
std::int32_t FindHandler(const std::vector<EventBinding>& events, std::int32_t event);

}  // namespace forms
