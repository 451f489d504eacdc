// The migration's questions asked through the window's dialogs.
#pragma once

#include "app/UserDialogs.h"
#include "migration/MigrationQuestions.h"

namespace tessary {

class UserDialogsQuestions : public MigrationQuestions
{
public:
    UserDialogsQuestions(UserDialogs &dialogs, QWidget *parent)
        : m_dialogs(dialogs), m_parent(parent)
    {}

    QString chooseTargetFolder(const QString &title, const QString &initialFolder) override
    {
        return m_dialogs.chooseFolder(m_parent, title, initialFolder);
    }
    bool confirm(const QString &text) override { return m_dialogs.confirm(m_parent, text); }

private:
    UserDialogs &m_dialogs;
    QWidget *m_parent;
};

} // namespace tessary
