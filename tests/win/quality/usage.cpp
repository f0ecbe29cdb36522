/*
 * Counts the GDI objects, USER objects and memory a process holds, so that a caller can compare
 * two moments of its life. MeasureUsage asks the system for each figure first and, where the
 * answer is 0, counts for itself: GDI handles from a table in the target's memory, windows by
 * enumeration, memory by walking the address space. The process handle therefore needs both query
 * and VM read rights. Describe turns the result into one line for a log.
 */
#include "usage.h"

#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace quality {
namespace {

// Wine answers GetGuiResources with 0 and leaves PrivateUsage at 0, so each figure has a second way.

// Wine keeps each process's GDI handles in a table its PEB points to: 24-byte entries, type 0 when free,
// else the object kind (the NTGDI_OBJ_ value's second byte).
struct GdiEntry {
    std::uint64_t object;
    std::uint16_t ownerProcess, ownerCount;
    std::uint16_t unique;
    std::uint8_t type, flags;
    std::uint64_t userPointer;
};
// The table is copied raw into an array of these, so any other size would misplace every entry
// after the first.
static_assert(sizeof(GdiEntry) == 24, "Wine's GDI handle entry");
constexpr std::size_t kGdiTableEntries = 0x10000;
constexpr std::size_t kPebGdiTableOffset = 0x94;  // 32-bit PEB

// Receives the answer to information class 0, so the order and widths of the fields must stay as
// they are, though only peb is read.
struct BasicInformation {
    LONG exitStatus;
    void* peb;
    ULONG_PTR affinityMask;
    LONG basePriority;
    ULONG_PTR processId;
    ULONG_PTR parentProcessId;
};
using QueryProcess = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);

const char* GdiKindName(std::uint8_t type) {
    switch (type) {
    case 0x01: return "dc";
    case 0x04: return "region";
    case 0x05: return "surface";
    case 0x08: return "palette";
    case 0x09: return "bitmap";
    case 0x0a: return "font";
    case 0x10: return "brush";
    case 0x30: return "pen";
    case 0x50: return "extpen";
    case 0x41: return "memdc";
    default: return nullptr;
    }
}

// Returns 0 on any failure, the same as for an empty table. The pointer read from the PEB is as
// wide as this program's own, so the offset fits only when both processes are 32-bit.
unsigned CountGdiTable(HANDLE process, std::string* kinds) {
    const auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    BasicInformation info = {};
    ULONG n = 0;
    if (!query || query(process, 0, &info, sizeof info, &n) != 0 || !info.peb) return 0;
    void* table = nullptr;
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, static_cast<char*>(info.peb) + kPebGdiTableOffset, &table, sizeof table, &got) ||
        !table)
        return 0;
    std::vector<GdiEntry> entries(kGdiTableEntries);
    if (!ReadProcessMemory(process, table, entries.data(), entries.size() * sizeof(GdiEntry), &got)) return 0;
    unsigned count = 0;
    unsigned perType[256] = {};
    for (const auto& e : entries) {
        if (!e.type) continue;
        ++count;
        ++perType[e.type];
    }
    // Goes by ascending type: two DCs, three fonts and one entry of type 0x20 give "dc 2 font 3
    // kind 0x20 1".
    for (int t = 1; t < 256; ++t) {
        if (!perType[t]) continue;
        const char* name = GdiKindName(static_cast<std::uint8_t>(t));
        char part[32];
        if (name) std::snprintf(part, sizeof part, "%s%s %u", kinds->empty() ? "" : " ", name, perType[t]);
        else std::snprintf(part, sizeof part, "%skind 0x%x %u", kinds->empty() ? "" : " ", t, perType[t]);
        *kinds += part;
    }
    return count;
}

struct WindowCount {
    DWORD pid;
    unsigned count;
};

BOOL CALLBACK CountChild(HWND, LPARAM lp) {
    ++reinterpret_cast<WindowCount*>(lp)->count;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM lp) {
    auto* c = reinterpret_cast<WindowCount*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != c->pid) return TRUE;
    ++c->count;
    // EnumChildWindows descends to grandchildren by itself, so CountChild must not recurse or they
    // would count twice.
    EnumChildWindows(hwnd, CountChild, lp);
    return TRUE;
}

unsigned CountWindows(DWORD pid) {
    WindowCount c{pid, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&c));
    return c.count;
}

// Committed memory not backed by an image: the heap, stacks and anonymous mappings.
std::size_t CommittedNonImage(HANDLE process) {
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION m;
    std::uintptr_t at = 0;
    while (VirtualQueryEx(process, reinterpret_cast<void*>(at), &m, sizeof m) == sizeof m) {
        if (m.State == MEM_COMMIT && m.Type != MEM_IMAGE) total += m.RegionSize;
        const std::uintptr_t next = reinterpret_cast<std::uintptr_t>(m.BaseAddress) + m.RegionSize;
        // At the top of the address space the sum can wrap: 0xFFFF0000 + 0x10000 is 0 in 32 bits,
        // and without this check the walk would start again.
        if (next <= at) break;
        at = next;
    }
    return total;
}

}  // namespace

Usage MeasureUsage(HANDLE process) {
    Usage u;
    u.gdi = GetGuiResources(process, GR_GDIOBJECTS);
    if (!u.gdi) u.gdi = CountGdiTable(process, &u.gdiKinds);
    u.user = GetGuiResources(process, GR_USEROBJECTS);
    if (!u.user) u.user = CountWindows(GetProcessId(process));
    PROCESS_MEMORY_COUNTERS_EX m = {};
    // The size tells the call that the extended structure, with PrivateUsage, is wanted.
    m.cb = sizeof m;
    if (GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&m), sizeof m)) {
        u.privateBytes = m.PrivateUsage;
        u.workingSet = m.WorkingSetSize;
        u.peakWorkingSet = m.PeakWorkingSetSize;
    }
    if (!u.privateBytes) u.privateBytes = CommittedNonImage(process);
    return u;
}

std::string Describe(const Usage& u) {
    char text[400];
    // The kinds appear in brackets only when the table was counted, as in "gdi 5 (dc 2 font 3)";
    // text too long for the buffer is cut off.
    std::snprintf(text, sizeof text, "gdi %u%s%s%s user %u private %.1f MB working set %.1f MB (peak %.1f MB)", u.gdi,
                  u.gdiKinds.empty() ? "" : " (", u.gdiKinds.c_str(), u.gdiKinds.empty() ? "" : ")", u.user, u.privateBytes / 1048576.0, u.workingSet / 1048576.0, u.peakWorkingSet / 1048576.0);
    return text;
}

}  // namespace quality
