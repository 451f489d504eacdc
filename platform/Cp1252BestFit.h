// Windows' own best-fit table of Windows-1252, generated (see tools/).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace platform::detail {

struct Cp1252BestFit
{
    std::uint16_t code; // a BMP character Windows-1252 lacks
    std::uint8_t byte;  // the byte that stands in for it
};

// Sorted by code.
extern const Cp1252BestFit cp1252BestFitTable[];
extern const std::size_t cp1252BestFitCount;

} // namespace platform::detail
