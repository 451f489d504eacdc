// Tests that carry a path run in the host's path style and in Windows style.
#pragma once

#include "core/PathStyle.h"

#include <gtest/gtest.h>
#include <string>

namespace tessary::test {

inline auto bothPathStyles()
{
    return ::testing::Values(hostPathStyle(), PathStyle::Windows);
}

// "WindowsPaths" or "HostPaths", for the test's name.
inline std::string pathStyleName(const ::testing::TestParamInfo<PathStyle> &info)
{
    return info.param == PathStyle::Windows ? "WindowsPaths" : "HostPaths";
}

} // namespace tessary::test
