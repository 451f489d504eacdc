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

// What a path leads to, links followed, and which file or folder that is:
// two paths to one file (through a link, a linked folder or a second name)
// have the same identity.
struct PathTarget
{
    enum class Kind
    {
        Nothing, // no such name, or a link whose target is missing
        File,    // a regular file
        Folder,
        Other, // a pipe, a socket, a device
    };
    Kind kind = Kind::Nothing;
    bool identified = false; // volume and index are known
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    bool sameAs(const PathTarget &other) const
    {
        return identified && other.identified && volume == other.volume && index == other.index;
    }
};
PathTarget targetOf(const std::u16string &path);

// True where the file system compares names without regard to case by
// default (Windows, macOS).
bool namesIgnoreCase();

} // namespace platform
