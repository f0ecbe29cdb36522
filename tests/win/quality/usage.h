// What a process holds: GDI and USER objects and memory, read from outside it (or from inside, on itself).
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace quality {

struct Usage {
    unsigned gdi = 0;              // GDI objects
    unsigned user = 0;             // USER objects (under Wine: the process's windows)
    std::size_t privateBytes = 0;  // committed memory that belongs to the process alone
    std::size_t workingSet = 0;
    std::size_t peakWorkingSet = 0;
    std::string gdiKinds;          // under Wine: how many of each kind, e.g. "dc 4 region 2 bitmap 30"
};

// Growth two measurements may show without a leak: Wine's and GDI+'s caches fill in steps, and the heap
// keeps some slack. A leak of one object per thousand events already goes beyond it.
constexpr unsigned kGdiSlack = 10;
constexpr unsigned kUserSlack = 2;
constexpr std::size_t kPrivateSlack = 2u << 20;

// The process handle needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ.
Usage MeasureUsage(HANDLE process);

// "gdi 41 user 6 private 5.3 MB working set 21.0 MB (peak 22.4 MB)"
std::string Describe(const Usage& u);

}  // namespace quality
