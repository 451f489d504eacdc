// Opening files, folders and web pages with the system's own programs. The
// window talks to this interface so that tests can watch what it asks for.
#pragma once

#include <QString>

namespace tessary {

class SystemShell
{
public:
    virtual ~SystemShell() = default;

    // Opens a file (or folder) with its associated program; false when the
    // system could not.
    virtual bool openItem(const QString &path) = 0;
    // Opens the file manager: on the item itself when it is an existing
    // folder, else on folderPart, the folder that holds the item; false
    // when the system could not.
    virtual bool openItemFolder(const QString &itemPath, const QString &folderPart) = 0;
    // Opens a web address in the user's browser.
    virtual void openUrl(const QString &url) = 0;
};

// The real shell, through platform/.
class PlatformShell : public SystemShell
{
public:
    bool openItem(const QString &path) override;
    bool openItemFolder(const QString &itemPath, const QString &folderPart) override;
    void openUrl(const QString &url) override;
};

} // namespace tessary
