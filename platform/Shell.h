// Opening things with the system's own programs. Opening a file or folder
// tells whether the system took the request; a web address does not.
#pragma once

#include <string>

namespace platform {

// Opens a file (or folder) with its associated program. False when the
// system could not start that.
bool openItem(const std::u16string &path);

// Opens the file manager on a folder: the item itself when it is an existing
// folder, else folderPart, the folder that holds the item. False when the
// system could not start that.
bool openItemFolder(const std::u16string &itemPath, const std::u16string &folderPart);

// Opens a web address in the user's browser.
void openUrl(const std::u16string &url);

} // namespace platform
