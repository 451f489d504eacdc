// The questions the window asks the user. The window talks to this
// interface so that tests can answer in place of a person.
#pragma once

#include <QString>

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
};

} // namespace tessary
