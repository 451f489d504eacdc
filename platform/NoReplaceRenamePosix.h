// The ways a POSIX system can rename without replacing, one after the other
// as a file system refuses the former: the system call that says so
// (Linux renameat2 with RENAME_NOREPLACE, macOS renamex_np with RENAME_EXCL),
// a hard link under the new name and the old name's removal, and last, for
// file systems without hard links, an empty file that claims the new name
// before a plain rename takes it over. Each can be asked for on its own, so
// that every way is tested on any file system.
#pragma once

#include "platform/FileSystem.h"

#include <string>

namespace platform::detail {

enum class RenameWay
{
    Best, // the first way the file system accepts
    SystemCall,
    HardLink,
    Placeholder,
};

NoReplaceRename renameNoReplaceBy(RenameWay way, const std::string &from, const std::string &to,
                                  std::u16string *error);

} // namespace platform::detail
