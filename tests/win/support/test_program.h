// What the test programs built on the run time share: the libraries they declare, the mode they are
// started in and the log they write for the tests to read.
#pragma once

#include <string>

#include "runtime/library.h"

// The form compiler's output for the program's form source.
extern const Routine kFormsCodeBase[];
extern const std::uint32_t kFormsCodeBaseCount;
extern const std::uint8_t kFormsBlock[];
extern const std::uint32_t kFormsBlockSize;

// The core library, then the kit: the same list as the program's.
extern const LibraryEntry kTestLibraries[2];

// The first command-line argument, or empty.
std::string TestMode();

// Appends a line to the file that QM_TEST_LOG names; nothing without it.
void Log(const std::string& line);
