// Surfaces to and from PNG files, for looking at what the simulated window system drew and for
// comparing it with stored pictures.
#pragma once

#include "forms/raster/Raster.h"

#include <optional>
#include <string>

namespace tools {

// Writes 24-bit RGB; false when the file cannot be written.
bool WritePng(const forms::raster::Surface& surface, const std::string& path);
// Reads any 8-bit PNG (RGB, RGBA, grey or palette); alpha is dropped, not blended. Empty when the
// file is missing or not a PNG.
std::optional<forms::raster::Surface> ReadPng(const std::string& path);

} // namespace tools
