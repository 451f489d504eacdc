// File and folder services. Paths are in the host's disk form.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The bytes of a file read whole. Its memory is not cleared before the
// read fills it: a large collection would otherwise be written twice.
class FileBytes
{
public:
    const char *data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const char *begin() const { return m_data.get(); }
    const char *end() const { return m_data.get() + m_size; }
    std::string_view view() const { return {m_data.get(), m_size}; }
    bool operator==(std::string_view other) const { return view() == other; }

    // Room for at least room more bytes after the ones held, which stay;
    // the reader writes them at tail() and counts them with took().
    void makeRoom(std::size_t room);
    std::size_t room() const { return m_capacity - m_size; }
    char *tail() { return m_data.get() + m_size; }
    void took(std::size_t bytes) { m_size += bytes; }
    void clear();

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

struct ReadResult
{
    bool ok = false;
    FileBytes bytes;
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

// Both tests above in one look at the disk: File exactly when fileExists()
// holds, Folder exactly when isDirectoryPath() holds.
enum class Presence
{
    Missing,
    File,
    Folder,
};
Presence presenceOf(const std::u16string &path);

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
    std::vector<std::u16string> subfolders; // folders directly inside, not hidden
    std::u16string error;                   // the system's reason, when !ok
};

// Names of the plain files directly in folder, in the order the file system
// lists them: no folders, no hidden and no system files, no unfinished copy.
// subfolders gets the names of the folders beside them.
FolderListing listPlainFiles(const std::u16string &folder);

// True when folder can be read and holds no entry at all, hidden ones and
// partial files included: then no name in it is taken.
bool folderIsEmpty(const std::u16string &folder);

// Creates folder and every missing parent. True when it exists afterwards.
bool createFolderPath(const std::u16string &folder);

// Called with the bytes copied so far; returning false cancels the copy. On
// Windows the system copies a file in one call: progress then comes once, with
// the whole size, after the copy, and a cancel there undoes nothing.
using CopyProgress = std::function<bool(std::uint64_t bytesDone)>;

// What a copy does when its target's name is taken.
enum class ExistingTarget
{
    // The complete copy takes the name (renamed over it): a failed copy
    // leaves the existing file as it was, and a link is replaced, never
    // written through. Never the source itself.
    Replace,
    // Nothing is written and the copy fails; also when the name is taken
    // while the copy runs.
    Keep,
};

// Every file this program writes (a copy, a new collection) is first written
// under a name of its own in the target's folder: this prefix, then the
// process id and a count that make it unique. Only when complete does it
// take its real name (a new collection only once flushed to the disk too),
// so a copy or save that is killed or stopped leaves at most such a file,
// never a cut-off file under a real name. While its writer runs the file is
// locked (POSIX: flock; Windows: the system's copy holds it unshared), so
// removePartialCopies() tells a leftover from work in progress.
inline constexpr std::u16string_view partialFilePrefix = u".tessary-partial-";

// Copies one file's bytes, permissions and times. No system error dialogs,
// never through a link at the target. The copy is written under a partial
// name (see partialFilePrefix) in the target's folder and renamed to to only
// when complete: every byte written, the file closed without an error. It is
// not flushed to the disk one by one: that would cost a wait for the disk per
// file, many times the copy itself for a folder of small pictures. On
// failure or cancel the partial file is removed. True exactly when the copy
// succeeded.
bool copyFile(const std::u16string &from, const std::u16string &to,
              const CopyProgress &progress = {}, ExistingTarget existing = ExistingTarget::Replace);

// Removes the partial files (see partialFilePrefix) that killed copies or
// saves left directly in folder: only plain files of that name that no
// running writer holds, never a link or anything in a subfolder. Gives how
// many were removed.
int removePartialCopies(const std::u16string &folder);

// True when a new file can be created in the existing folder that path lies
// in (tried with a partial file that is removed at once); error gets the
// reason when not.
bool canCreateFileAt(const std::u16string &path, std::u16string *error = nullptr);

// How a rename that never replaces ended.
enum class NoReplaceRename
{
    Renamed,
    NameTaken, // something already has the new name: nothing changed
    Failed,
};

// Renames from to to only while nothing has the name to (Linux: renameat2
// with RENAME_NOREPLACE, else a hard link and unlink; Windows: MoveFileExW
// without MOVEFILE_REPLACE_EXISTING). error gets the reason on failure.
NoReplaceRename renameNoReplace(const std::u16string &from, const std::u16string &to,
                                std::u16string *error = nullptr);

// A copy made ahead of the moment it takes its name. The complete copy
// (bytes, permissions, times) waits without a name where the system allows
// it (Linux: an unnamed file in the folder, of which a killed process leaves
// nothing), else under a partial name (see partialFilePrefix) in the folder.
// name() then gives it its real name with one call that never replaces.
// What is not named goes with the object.
class StagedCopy
{
public:
    StagedCopy() = default;
    ~StagedCopy();
    StagedCopy(StagedCopy &&other) noexcept;
    StagedCopy &operator=(StagedCopy &&other) noexcept;
    StagedCopy(const StagedCopy &) = delete;
    StagedCopy &operator=(const StagedCopy &) = delete;

    // Copies from into folder (ending with a separator). The result is
    // ready() exactly when the copy is complete; a failed or cancelled copy
    // leaves nothing behind.
    static StagedCopy make(const std::u16string &from, const std::u16string &folder,
                           const CopyProgress &progress = {});

    bool ready() const;
    // Gives the copy the name to, in the folder it was made in, unless the
    // name is taken. Afterwards the object holds nothing, whatever the result.
    NoReplaceRename name(const std::u16string &to, std::u16string *error = nullptr);

private:
    void discard();

    std::intptr_t m_file = -1; // the open unnamed file, where there is one
    std::u16string m_partial;  // the partial name, where the copy has one
};

// How two files (links followed) compare.
enum class Likeness
{
    Different,   // also when either is no regular file or cannot be read
    SameContent, // two files with the same size and the same bytes
    SameFile,    // one file under two names
};
Likeness compareFiles(const std::u16string &a, const std::u16string &b);

struct NewFile
{
    bool written = false;
    std::u16string path;  // the name the file took
    std::u16string error; // the system's reason, when !written
};

// Writes bytes as a new file under the first free name of nameFor(1),
// nameFor(2), ... (nameFor(1) is the wanted name; all lie in one folder).
// The bytes go to a partial file in that folder, are flushed to the disk,
// and only then take the name with a rename that never replaces: nothing
// that exists is ever overwritten, and a failure leaves no file behind.
NewFile writeNewFile(const std::function<std::u16string(int number)> &nameFor,
                     const std::string &bytes);

// writeNewFile() under path alone: fails when the name is taken.
bool writeFileAtomically(const std::u16string &path, const std::string &bytes,
                         std::u16string *error = nullptr);

// True when both paths name the same existing file or folder.
bool sameFile(const std::u16string &a, const std::u16string &b);

// A folder that a running attempt works in (a bundle being packed, an
// archive being extracted) is claimed for as long as it is used, so that a
// later attempt that clears the leftovers of killed ones can tell them from
// work in progress (POSIX: flock on the folder; Windows: an open for deletion
// that shares everything but deletion). The claim ends with the object or the
// process, a killed one's included.
class FolderClaim
{
public:
    FolderClaim() = default;
    ~FolderClaim();
    FolderClaim(FolderClaim &&other) noexcept;
    FolderClaim &operator=(FolderClaim &&other) noexcept;
    FolderClaim(const FolderClaim &) = delete;
    FolderClaim &operator=(const FolderClaim &) = delete;

    // Claims the existing folder, never through a link; an empty claim when
    // another claim (of this process or another) holds it or it cannot be
    // opened.
    static FolderClaim tryClaim(const std::u16string &folder);

    bool held() const;
    // Gives the claimed folder, named from, the name to, never over
    // anything; the claim goes with the folder. On Windows only the claim's
    // own open may rename the folder, so a holder renames through it.
    NoReplaceRename renameFolder(const std::u16string &from, const std::u16string &to,
                                 std::u16string *error = nullptr) const;
    // Ends the claim. On Windows a claimed folder cannot itself be removed
    // (its contents can), so a holder ends the claim first.
    void release();

private:
    std::intptr_t m_handle = -1;
};

} // namespace platform
