// The benchmarks: Quillmoor against baselines measured in the same run, interleaved A B A B, medians.
// Prints one table. Run under Wine by scripts/bench.sh.
//   bench_probe.exe QUILLMOOR.exe FLOOR.exe [RUNS]
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "probe.h"
#include "usage.h"

namespace {

// Written as 0x00RRGGBB, the order ScreenPixel returns. It has to match the colour floor.cpp fills
// its bitmap with.
constexpr std::uint32_t kFloorColour = 0x336699;
const wchar_t kQuillmoorClass[] = L"QuillmoorRunTimeWindow";
const wchar_t kFloorClass[] = L"QuillmoorBenchFloor";

// Milliseconds from the performance counter. The counter's frequency is asked for once, on the
// first call, and kept. At 10,000,000 ticks a second, 25,000 ticks come out as 2.5.
double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Takes its own copy, so sorting leaves the caller's samples in order. An even count averages the
// middle two: 4, 1, 3, 2 sorts to 1, 2, 3, 4 and gives 2.5. No samples give 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Reads from the screen itself, so it sees whatever is on top at that point, whichever program
// drew it. GetPixel answers 0x00BBGGRR, so red and blue change places: 0x996633 becomes 0x336699.
std::uint32_t ScreenPixel(int x, int y) {
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

struct Program {
    std::wstring exe;
    const wchar_t* windowClass;
    std::uint32_t colour = 0;  // at the window's centre once it is painted
    POINT centre = {};
};

// The close is posted, not sent, so this thread is not held while the other program handles it.
// Any answer from Wait except 0 counts as a failure.
bool WaitEnd(probe::Process& p, HWND w) {
    PostMessageW(w, WM_CLOSE, 0, 0);
    return p.Wait(10000) == 0;
}

// Learns where the program's window appears and what its centre shows once painted.
bool Learn(Program* program) {
    probe::Process p;
    if (!p.Start(program->exe)) return false;
    HWND w = p.WaitForWindow(program->windowClass);
    if (!w) return false;
    // Gives the window time to finish painting. The pixel read below becomes the colour StartUp
    // waits for, so reading it too early would spoil every later run.
    probe::Pause(1500);
    RECT r;
    GetWindowRect(w, &r);
    // StartUp watches this one point, so it relies on the program opening its window in the same
    // place each time.
    program->centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    program->colour = ScreenPixel(program->centre.x, program->centre.y);
    return WaitEnd(p, w);
}

// A value of -1 means the event was not seen; main tests painted for this to detect a failed run.
struct StartUpTimes {
    double visible = -1;  // the window exists and is visible
    double painted = -1;  // its centre shows the painted colour
};

// Milliseconds from just before CreateProcess until the window is visible and until it is painted.
StartUpTimes StartUp(const Program& program) {
    // The previous window must be gone from the screen first.
    probe::WaitUntil([&] { return ScreenPixel(program.centre.x, program.centre.y) != program.colour; }, 3000);
    StartUpTimes t;
    probe::Process p;
    // Taken after the wait above, so time spent on the previous window leaving the screen is not
    // counted.
    const double start = Now();
    if (!p.Start(program.exe)) return t;
    while (Now() - start < 10000) {
        // Keeps only the first sighting: once visible is set, the window search is skipped.
        if (t.visible < 0 && probe::FindProcessWindow(p.pid(), program.windowClass, true)) t.visible = Now() - start;
        if (ScreenPixel(program.centre.x, program.centre.y) == program.colour) {
            t.painted = Now() - start;
            break;
        }
        // Lets the started program have the processor, at the price of a step of at least about a
        // millisecond between looks.
        Sleep(1);
    }
    HWND w = p.WaitForWindow(program.windowClass);
    // A window that never turns up or does not end properly voids the whole run, even if the paint
    // was seen.
    if (!w || !WaitEnd(p, w)) t.painted = -1;
    if (t.visible < 0) t.visible = t.painted;  // painted before the first look
    return t;
}

// Times one call, in milliseconds.
double Time(const std::function<void()>& f) {
    const double start = Now();
    f();
    return Now() - start;
}

// RDW_UPDATENOW has WM_PAINT handled before RedrawWindow returns, so Time around this call covers
// the whole paint and not just the request.
void Repaint(HWND w) { RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }

struct Row {
    std::string name;
    double value;
    double baseline;
    const char* unit;
    std::string against;
    // Printed as text beside the ratio; nothing compares the two.
    const char* aim;
};

void PrintTable(const std::vector<Row>& rows) {
    std::printf("\n%-28s %14s %14s %8s  %-26s %s\n", "figure", "Quillmoor", "baseline", "ratio", "baseline is", "aim");
    for (const auto& r : rows) {
        char a[32], b[32];
        std::snprintf(a, sizeof a, "%.3f %s", r.value, r.unit);
        std::snprintf(b, sizeof b, "%.3f %s", r.baseline, r.unit);
        // A baseline of 0 prints a ratio of 0 instead of dividing by it. A value of 2.3 against
        // 2.0 prints 1.15.
        std::printf("%-28s %14s %14s %8.2f  %-26s %s\n", r.name.c_str(), a, b, r.baseline ? r.value / r.baseline : 0.0,
                    r.against.c_str(), r.aim);
    }
}

// Joins the two 32-bit halves of the size; a file whose attributes cannot be read counts as 0
// bytes.
std::uint64_t FileSize(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &d)) return 0;
    return (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_probe QUILLMOOR.exe FLOOR.exe [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 15;
    Program quillmoor{probe::WindowsPath(argv[1]), kQuillmoorClass};
    Program floor{probe::WindowsPath(argv[2]), kFloorClass};
    // Must come before any StartUp, which needs the centre and colour learnt here.
    if (!Learn(&floor) || !Learn(&quillmoor)) {
        std::fprintf(stderr, "bench: a program did not start or end\n");
        return 1;
    }
    // Only a note, because the timing uses the learnt colour and not the constant.
    if (floor.colour != kFloorColour) std::printf("note: the floor's centre shows %06x\n", floor.colour);
    std::printf("screen %dx%d; Quillmoor's centre %ld,%ld shows %06x when painted\n", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN), quillmoor.centre.x, quillmoor.centre.y, quillmoor.colour);

    // Start-up, interleaved.
    std::vector<double> startFloor, startQuillmoor, shownFloor, shownQuillmoor;
    for (int i = 0; i < runs; ++i) {
        // The floor runs first, then Quillmoor, within each pass, so a slow spell of the machine
        // tends to touch both sides alike.
        const StartUpTimes f = StartUp(floor), q = StartUp(quillmoor);
        if (f.painted < 0 || q.painted < 0) {
            std::fprintf(stderr, "bench: start-up run %d failed (%.1f, %.1f)\n", i, f.painted, q.painted);
            return 1;
        }
        startFloor.push_back(f.painted);
        startQuillmoor.push_back(q.painted);
        shownFloor.push_back(f.visible);
        shownQuillmoor.push_back(q.visible);
    }

    // Both programs side by side for the rest.
    probe::Process pf, pq;
    if (!pf.Start(floor.exe) || !pq.Start(quillmoor.exe)) return 1;
    HWND wf = pf.WaitForWindow(kFloorClass), wq = pq.WaitForWindow(kQuillmoorClass);
    if (!wf || !wq) return 1;
    // The floor then covers x from 20 to 405 and Quillmoor starts at 500, so neither hides part of
    // the other and cuts its painting short.
    SetWindowPos(wf, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(wq, nullptr, 500, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    probe::Pause(1000);

    // The default 15 runs give 300 samples.
    const int samples = runs * 20;
    std::vector<double> blit, paint, roundTrip;
    for (int i = 0; i < samples; ++i) {
        blit.push_back(Time([&] { Repaint(wf); }));
        paint.push_back(Time([&] { Repaint(wq); }));
        // WM_NULL asks for no work, so this is the bare cost of sending a message to another
        // process and getting the answer.
        roundTrip.push_back(Time([&] { SendMessageW(wf, WM_NULL, 0, 0); }));
    }

    // Hover: the pointer over the minimise button and off it again, each change drawn at once.
    const LPARAM overButton = MAKELPARAM(300, 10), offButton = MAKELPARAM(150, 250);
    std::vector<double> hover, repaintBetween;
    for (int i = 0; i < samples; ++i) {
        hover.push_back(Time([&] {
            // Even passes move onto the button and odd ones off it, so each pass changes the hover
            // state. UpdateWindow then forces any pending paint inside the timed span.
            SendMessageW(wq, WM_MOUSEMOVE, 0, i % 2 ? offButton : overButton);
            UpdateWindow(wq);
        }));
        repaintBetween.push_back(Time([&] { Repaint(wq); }));
    }
    SendMessageW(wq, WM_MOUSEMOVE, 0, overButton);
    UpdateWindow(wq);
    probe::Pause(200);
    RECT rq;
    GetWindowRect(wq, &rq);
    // The point sent in the messages, as an offset from the window's corner. This takes the client
    // area to begin at that corner.
    const std::uint32_t hoverPixel = ScreenPixel(rq.left + 300, rq.top + 10);
    SendMessageW(wq, WM_MOUSEMOVE, 0, offButton);
    UpdateWindow(wq);
    probe::Pause(200);
    const std::uint32_t normalPixel = ScreenPixel(rq.left + 300, rq.top + 10);

    // Size: two sizes in turn, each change laid out and drawn at once.
    std::vector<double> size;
    for (int i = 0; i < runs * 4; ++i) {
        // Even passes set 400 x 494 and odd ones 385 x 479, so no pass repeats the size before it.
        const int extra = i % 2 ? 0 : 15;
        size.push_back(Time([&] {
            SetWindowPos(wq, nullptr, 0, 0, 385 + extra, 479 + extra, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            UpdateWindow(wq);
        }));
    }
    SetWindowPos(wq, nullptr, 0, 0, 385, 479, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    probe::Pause(300);

    // Usage is read before WaitEnd closes the programs, while both still hold their memory and
    // objects.
    HANDLE hf = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pf.pid());
    HANDLE hq = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pq.pid());
    const quality::Usage uf = quality::MeasureUsage(hf), uq = quality::MeasureUsage(hq);
    CloseHandle(hf);
    CloseHandle(hq);
    WaitEnd(pf, wf);
    WaitEnd(pq, wq);

    const double mb = 1048576.0;
    // In each row Quillmoor's figure comes first and the baseline second. Hover and size are set
    // against Quillmoor's own repaint, so their ratio tells how they compare with one full redraw.
    std::vector<Row> rows = {
        {"start-up to first frame", Median(startQuillmoor), Median(startFloor), "ms", "floor program", "1.15"},
        {"  of which to window shown", Median(shownQuillmoor), Median(shownFloor), "ms", "floor program", "-"},
        {"repaint (one WM_PAINT)", Median(paint), Median(blit), "ms", "one BitBlt 385x479x32", "1.3"},
        {"hover change", Median(hover), Median(repaintBetween), "ms", "Quillmoor's repaint", "-"},
        {"size change", Median(size), Median(repaintBetween), "ms", "Quillmoor's repaint", "-"},
        {"peak working set", uq.peakWorkingSet / mb, uf.peakWorkingSet / mb, "MB", "floor program", "-"},
        {"private bytes", uq.privateBytes / mb, uf.privateBytes / mb, "MB", "floor program", "-"},
        {"GDI objects", static_cast<double>(uq.gdi), static_cast<double>(uf.gdi), "", "floor program", "-"},
        {"USER objects", static_cast<double>(uq.user), static_cast<double>(uf.user), "", "floor program", "-"},
        {"exe size", FileSize(quillmoor.exe) / 1024.0, FileSize(floor.exe) / 1024.0, "KB", "floor program", "-"},
    };
    PrintTable(rows);
    std::printf("\n%d start-ups each, %d repaints and hover changes each, %d size changes; medians.\n", runs, samples,
                runs * 4);
    std::printf("a message round trip to another process (part of every figure but start-up): %.3f ms\n",
                Median(roundTrip));
    // If both pixels are equal, the hover messages changed nothing visible there, and the hover
    // timings should be read with that in mind.
    std::printf("hover look %s (minimise button centre %06x hovered, %06x not)\n",
                hoverPixel != normalPixel ? "seen" : "NOT seen", hoverPixel, normalPixel);
    std::printf("Quillmoor: %s\nfloor:     %s\n", quality::Describe(uq).c_str(), quality::Describe(uf).c_str());
    return 0;
}
