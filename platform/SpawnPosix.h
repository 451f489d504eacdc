// Starting a program without a shell and without waiting for it.
#pragma once

#include <string>
#include <vector>

namespace platform::detail {

// Starts argv[0] (looked up in PATH) with argv as its arguments, each passed
// as is. The child is reaped in the background. False when it did not start.
bool spawnDetached(const std::vector<std::string> &argv);

} // namespace platform::detail
