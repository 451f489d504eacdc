// The user's environment.
#pragma once

#include <optional>
#include <string>

namespace platform {

std::optional<std::u16string> environmentVariable(const std::u16string &name);

// The folder where OBS Studio keeps the user's scene collections:
// Windows: C:\Users\ + USERNAME + \AppData\Roaming\obs-studio\basic\scenes
// Linux:   $XDG_CONFIG_HOME (default ~/.config) + /obs-studio/basic/scenes
// macOS:   ~/Library/Application Support/obs-studio/basic/scenes
std::u16string sceneCollectionFolder();

// Where the migration's folder dialog opens: C:\ on Windows, home elsewhere.
std::u16string migrationStartFolder();

} // namespace platform
