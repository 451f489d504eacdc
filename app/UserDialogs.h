// The questions the window asks the user. The window talks to this
// interface so that tests can answer in place of a person.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tessary {

struct OpenFileRequest
{
    QString title;
    QString filter;        // Qt form: "Name (*.ext);;Other (*.x)"
    QString defaultSuffix; // added when the user types a name without one
    QString initialFolder;
    QString fileName;
};

// Where a server listens, as the user types it.
struct ServerAddress
{
    QString host;
    quint16 port = 0;
};

class UserDialogs
{
public:
    virtual ~UserDialogs() = default;

    // The chosen file's full path; empty when the user cancels.
    virtual QString chooseFile(QWidget *parent, const OpenFileRequest &request) = 0;
    // The chosen folder; empty when the user cancels.
    virtual QString chooseFolder(QWidget *parent, const QString &title,
                                 const QString &initialFolder) = 0;
    // The name for a new file (a save dialog); empty when the user cancels.
    virtual QString chooseNewFile(QWidget *, const OpenFileRequest &) { return {}; }
    // An information box with Yes and No; true unless the answer is No.
    virtual bool confirm(QWidget *parent, const QString &text) = 0;
    // A question with Yes and No, No the default; true only for Yes.
    virtual bool ask(QWidget *parent, const QString &text) = 0;
    // A server's address and port, starting from given; none when the user
    // cancels.
    virtual std::optional<ServerAddress> chooseServerAddress(QWidget *, const QString &,
                                                             const ServerAddress &)
    {
        return std::nullopt;
    }
    // A password typed out of sight; none when the user cancels. Whoever
    // asks keeps it no longer than it needs it.
    virtual std::optional<QString> askPassword(QWidget *, const QString &) { return std::nullopt; }
    // A box that only tells (the short help); it has an OK button.
    virtual void inform(QWidget *, const QString &) {}
    // A question answered by one of the named buttons, the first the
    // default, beside Cancel: the chosen button's index; none for Cancel
    // and Escape.
    virtual std::optional<int> choose(QWidget *, const QString &, const QStringList &)
    {
        return std::nullopt;
    }
};

// The real dialogs.
class QtUserDialogs : public UserDialogs
{
public:
    QString chooseFile(QWidget *parent, const OpenFileRequest &request) override;
    QString chooseFolder(QWidget *parent, const QString &title,
                         const QString &initialFolder) override;
    QString chooseNewFile(QWidget *parent, const OpenFileRequest &request) override;
    bool confirm(QWidget *parent, const QString &text) override;
    bool ask(QWidget *parent, const QString &text) override;
    std::optional<ServerAddress> chooseServerAddress(QWidget *parent, const QString &title,
                                                     const ServerAddress &given) override;
    std::optional<QString> askPassword(QWidget *parent, const QString &text) override;
    void inform(QWidget *parent, const QString &text) override;
    std::optional<int> choose(QWidget *parent, const QString &text,
                              const QStringList &buttons) override;
};

} // namespace tessary
