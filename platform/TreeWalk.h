// One walk of a folder tree, any depth, for finding files by name. Paths are
// in the host's disk form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct TreeEntry
{
    const std::u16string &folder; // the folder holding it, ending with a separator
    const std::u16string &name;
    bool isFolder; // a folder, or a link to one (reported, never entered)
};

struct TreeWalkCounts
{
    std::uint64_t folders = 0;    // folders listed, the root included
    std::uint64_t files = 0;      // everything else seen
    std::uint64_t unreadable = 0; // folders that could not be listed, skipped
    bool cancelled = false;
};

// Called for every entry but "." and ".."; returning false ends the walk.
using TreeVisitor = std::function<bool(const TreeEntry &entry)>;

// Walks root and every folder below it. Links to folders are reported but
// not followed, so a link loop cannot trap the walk; folders that cannot be
// listed are counted and skipped.
TreeWalkCounts walkTree(const std::u16string &root, const TreeVisitor &visit);

// True where the file system compares names without regard to case by
// default (Windows, macOS).
bool namesIgnoreCase();

} // namespace platform
