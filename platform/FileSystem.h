// File and folder services. Paths are in the host's disk form.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ReadResult
{
    bool ok = false;
    std::string bytes;
    std::u16string error; // the system's reason, when !ok
};

// Reads a whole file.
ReadResult readWholeFile(const std::u16string &path);

// True when path names an existing file that is not a folder. A link counts
// when its target can be opened for reading, or when opening fails only
// because another program holds the file.
bool fileExists(const std::u16string &path);

// True when path names an existing folder; a link counts when its target
// folder can be reached.
bool isDirectoryPath(const std::u16string &path);

// What a name itself is, a link not followed. Other: a link, a device, a
// pipe, or a name whose attributes cannot be read.
enum class PathKind
{
    Missing,
    File,
    Folder,
    Other,
};
PathKind pathKind(const std::u16string &path);

struct FolderListing
{
    bool ok = false; // false: the folder could not be read, which is not the same as empty
    std::vector<std::u16string> names;
    std::u16string error; // the system's reason, when !ok
};

// Names of the plain files directly in folder, in the order the file system
// lists them: no folders, no hidden and no system files.
FolderListing listPlainFiles(const std::u16string &folder);

// Creates folder and every missing parent. True when it exists afterwards.
bool createFolderPath(const std::u16string &folder);

// Called with the bytes copied so far; returning false cancels the copy. On
// Windows the system copies a file in one call: progress then comes once, with
// the whole size, after the copy, and a cancel there undoes nothing.
using CopyProgress = std::function<bool(std::uint64_t bytesDone)>;

// What a copy does when its target's name is taken.
enum class ExistingTarget
{
    // The complete copy takes the name (written beside it, then renamed over
    // it): a failed copy leaves the existing file as it was, and a link is
    // replaced, never written through. Never the source itself.
    Replace,
    // Nothing is written and the copy fails.
    Keep,
};

// Copies one file's bytes, permissions and times. No system error dialogs,
// never through a link at the target; on failure only a file this copy
// created is removed. True exactly when the copy succeeded.
bool copyFile(const std::u16string &from, const std::u16string &to,
              const CopyProgress &progress = {}, ExistingTarget existing = ExistingTarget::Replace);

// How two files (links followed) compare.
enum class Likeness
{
    Different,   // also when either is no regular file or cannot be read
    SameContent, // two files with the same size and the same bytes
    SameFile,    // one file under two names
};
Likeness compareFiles(const std::u16string &a, const std::u16string &b);

// Writes bytes to a temporary name beside path and renames it into place, so
// a failure never leaves a partial file at path. error gets the reason.
bool writeFileAtomically(const std::u16string &path, const std::string &bytes,
                         std::u16string *error = nullptr);

// True when both paths name the same existing file or folder.
bool sameFile(const std::u16string &a, const std::u16string &b);

} // namespace platform
