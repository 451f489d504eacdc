// The questions a migration attempt asks the user: the window answers them
// with real dialogs, the command line and tests with fixed answers.
#pragma once

#include <QString>

namespace tessary {

class MigrationQuestions
{
public:
    virtual ~MigrationQuestions() = default;

    // The chosen folder; empty when the user cancels.
    virtual QString chooseTargetFolder(const QString &title, const QString &initialFolder) = 0;
    // A Yes/No box with an information icon; false only for No.
    virtual bool confirm(const QString &text) = 0;
};

// Chooses a fixed folder and says yes to everything.
class FixedAnswers : public MigrationQuestions
{
public:
    explicit FixedAnswers(QString targetFolder) : m_targetFolder(std::move(targetFolder)) {}

    QString chooseTargetFolder(const QString &, const QString &) override { return m_targetFolder; }
    bool confirm(const QString &) override { return true; }

private:
    QString m_targetFolder;
};

} // namespace tessary
