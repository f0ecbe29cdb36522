// The main window's form, made at build time from main_window.form.
#pragma once

#include <cstdint>

#include "runtime/runtime.h"

constexpr std::uint32_t kMainWindowId = 0x52010001;
constexpr std::uint32_t kFrameControlId = 0x16010002;    // 皮肤窗口1
constexpr std::uint32_t kPictureControlId = 0x16010039;  // 皮肤图片框1
constexpr std::int32_t kFrameTitleProperty = 33;

extern const Routine kFormsCodeBase[];
extern const std::uint32_t kFormsCodeBaseCount;
extern const std::uint8_t kFormsBlock[];
extern const std::uint32_t kFormsBlockSize;

void OnMainWindowCreated();
