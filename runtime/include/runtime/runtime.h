// The run time: what a program built on it provides and what it may call.
#pragma once

#include <cstdint>

struct LibraryEntry;

// Handlers, hooks and end routines take nothing and return nothing.
using Routine = void (*)();

// How a program declares itself to the run time; read once, during initialisation.
struct ProgramDescription {
    std::uint32_t leading[3];           // the run time's own numbers: 3, 0, 0x10079
    const Routine* codeBase;            // handler references in the forms index this table
    std::uint32_t codeBaseCount;
    const char* constantData;           // the program's constant texts; never freed
    std::uint32_t constantDataSize;
    const std::uint8_t* formsBlock;
    std::uint32_t formsBlockSize;
    const LibraryEntry* libraries;      // library n (from 1) names control kinds n.k in the forms
    std::uint32_t libraryCount;
    const void* const* dllRoutines;     // routines in outside DLLs
    std::uint32_t dllRoutineCount;
};

// Provided by the program.
extern const ProgramDescription kProgramDescription;
int ProgramStart();

// Run-time services.
enum : int {
    kServiceRegisterEndRoutine = 3,
    kServiceInitialise = 6,
};
void RunTimeService(int service, Routine routine = nullptr);

// Builds the window from the form with this identifier and shows it; ends the program on failure.
void LoadStartWindow(std::uint32_t windowId);

// Runs until the quit message; returns at once when no window is loaded.
void RunMessageLoop();

// A property value as two 32-bit words; a text is its address in the low word.
struct PropertyValue {
    std::uint32_t low;
    std::uint32_t high;
};

constexpr std::int32_t kWholeValue = -1;

int WriteUnitProperty(std::uint32_t windowId, std::uint32_t controlId, std::int32_t index,
                      std::int32_t member, std::uint32_t low, std::uint32_t high);

// A text read here belongs to the caller, who releases it with FreeRunTimeMemory.
PropertyValue ReadUnitProperty(std::uint32_t windowId, std::uint32_t controlId, std::int32_t index,
                               std::int32_t member);

void FreeRunTimeMemory(void* block);
