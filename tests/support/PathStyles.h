// Tests that carry a path run in the host's path style and in Windows style.
#pragma once

#include "core/PathStyle.h"

#include <gtest/gtest.h>
#include <string>

namespace tessary::test {

inline auto bothPathStyles()
{
#ifdef _WIN32
    // The host's style is Windows style: one run, not two of one name.
    return ::testing::Values(PathStyle::Windows);
#else
    return ::testing::Values(hostPathStyle(), PathStyle::Windows);
#endif
}

// "WindowsPaths" or "HostPaths", for the test's name.
inline std::string pathStyleName(const ::testing::TestParamInfo<PathStyle> &info)
{
    return info.param == PathStyle::Windows ? "WindowsPaths" : "HostPaths";
}

} // namespace tessary::test
