// The user's environment.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

std::optional<std::u16string> environmentVariable(const std::u16string &name);

// The folder where OBS Studio keeps the user's scene collections:
// Windows: C:\Users\ + USERNAME + \AppData\Roaming\obs-studio\basic\scenes
// Linux:   $XDG_CONFIG_HOME (default ~/.config) + /obs-studio/basic/scenes
// macOS:   ~/Library/Application Support/obs-studio/basic/scenes
std::u16string sceneCollectionFolder();

// A folder where OBS Studio may keep its configuration for this user: the
// "obs-studio" folder that holds global.ini and basic/scenes.
struct ObsConfigFolder
{
    std::u16string path;
    bool flatpak = false; // the one of OBS Studio installed as a Flatpak
};

// Every such folder for this user, the usual one first, whether it exists or
// not:
// Windows: %APPDATA%\obs-studio, then C:\Users\ + USERNAME +
//          \AppData\Roaming\obs-studio when that is another folder
// Linux:   $XDG_CONFIG_HOME (default ~/.config) + /obs-studio, then the
//          Flatpak's ~/.var/app/com.obsproject.Studio/config/obs-studio
// macOS:   ~/Library/Application Support/obs-studio
std::vector<ObsConfigFolder> obsConfigFolders();

// Where the migration's folder dialog opens: C:\ on Windows, home elsewhere.
std::u16string migrationStartFolder();

// The user's home folder and its standard folders (Desktop, Documents,
// Downloads, Pictures, Videos, Music), home first; empty when the home folder
// is unknown. Windows: %USERPROFILE%; elsewhere $HOME.
std::vector<std::u16string> personalFolders();

// Installations of OBS Studio beside the usual places (a self-built or a
// portable one): the folders listed in TESSARY_OBS_DATA_DIRS, separated by
// ';' on Windows and ':' elsewhere. Empty entries are skipped.
std::vector<std::u16string> extraObsInstallationFolders();

} // namespace platform
