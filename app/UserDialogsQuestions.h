// The migration's questions asked through the window's dialogs.
#pragma once

#include "app/UserDialogs.h"
#include "core/PathParts.h"
#include "migration/MigrationQuestions.h"

namespace tessary {

class UserDialogsQuestions : public MigrationQuestions
{
public:
    UserDialogsQuestions(UserDialogs &dialogs, PathStyle style, QWidget *parent)
        : m_dialogs(dialogs), m_style(style), m_parent(parent)
    {}

    // The dialog's answer enters here, so it is brought into native form here.
    QString chooseTargetFolder(const QString &title, const QString &initialFolder) override
    {
        return nativeForm(m_dialogs.chooseFolder(m_parent, title, initialFolder), m_style);
    }
    bool confirm(const QString &text) override { return m_dialogs.confirm(m_parent, text); }

private:
    UserDialogs &m_dialogs;
    PathStyle m_style;
    QWidget *m_parent;
};

} // namespace tessary
