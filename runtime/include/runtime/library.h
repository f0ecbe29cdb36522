// What a support library implements and how it talks to the run time.
#pragma once

#include <windows.h>

#include <cstdint>

#include "runtime/runtime.h"

// The library's notification entry, and the run time's routine that libraries call back.
using LibraryNotifyEntry = std::intptr_t (*)(int code, std::uintptr_t arg1, std::uintptr_t arg2);
using RunTimeNotifyRoutine = std::intptr_t (*)(int code, std::uintptr_t arg1, std::uintptr_t arg2);

// Codes sent to a library's notification entry.
enum : int {
    kLibraryStart = 1,      // arg1: the RunTimeNotifyRoutine
    kLibraryDescribe = 2,   // returns const LibraryInfo*
    kLibraryEnd = 6,
};

// Codes sent to the run time's notification routine.
enum : int {
    kRunTimeRaiseEvent = 1, // arg1: const UnitEvent*; returns the handler's result, 0 without one
};

struct UnitEvent {
    HWND unit;              // the control's own window, or the loaded window for window events
    std::int32_t event;
    std::uint32_t argCount;
    const std::int32_t* args;
};

enum class PropertyType : std::uint8_t {
    Integer,
    Flag,
    Text,
    Bytes,
    Colour,
    Font,
};

struct PropertyInfo {
    const char* name;
    PropertyType type;
};

// Operation numbers that a kind's interface entry hands out.
enum : int {
    kUnitCreate = 1,
    kUnitReadProperty = 3,
    kUnitPropertyChanged = 4,
};

struct CreateUnitArgs {
    const std::uint8_t* settings;   // null with length 0 when the form stores none
    std::uint32_t settingsLength;
    HWND parent;
    int left, top, width, height;
    int childId;
    std::uint32_t windowId;
    std::uint32_t controlId;
};

using UnitOperation = void (*)();
using UnitInterfaceEntry = UnitOperation (*)(int operation);
using CreateUnitOperation = HWND (*)(const CreateUnitArgs* args);
// Answers 0 when the control need not be created again.
using PropertyChangedOperation = int (*)(HWND unit, int ownIndex, const PropertyValue* value);
// Texts and byte values come back in run-time memory, which the caller owns.
using ReadPropertyOperation = int (*)(HWND unit, int ownIndex, PropertyValue* value);

struct KindInfo {
    const char* name;
    UnitInterfaceEntry interfaceEntry;
    const PropertyInfo* properties;     // own properties, numbered from 0 (index 8 on)
    std::uint32_t propertyCount;
};

struct LibraryInfo {
    const char* name;
    const KindInfo* kinds;              // kind k (from 1) is kinds[k - 1]
    std::uint32_t kindCount;
};

struct LibraryEntry {
    const char* name;
    LibraryNotifyEntry notify;          // null for the run time itself
};

// Memory that crosses between the run time, libraries and the program.
void* AllocateRunTimeMemory(std::uint32_t size);
