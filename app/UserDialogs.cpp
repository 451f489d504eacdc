#include "app/UserDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace tessary {

QString QtUserDialogs::chooseFile(QWidget *parent, const OpenFileRequest &request)
{
    QFileDialog dialog(parent, request.title, request.initialFolder, request.filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtUserDialogs::chooseNewFile(QWidget *parent, const OpenFileRequest &request)
{
    QFileDialog dialog(parent, request.title, request.initialFolder, request.filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtUserDialogs::chooseFolder(QWidget *parent, const QString &title,
                                    const QString &initialFolder)
{
    return QFileDialog::getExistingDirectory(parent, title, initialFolder);
}

bool QtUserDialogs::confirm(QWidget *parent, const QString &text)
{
    const auto answer =
        QMessageBox::information(parent, QString(), text, QMessageBox::Yes | QMessageBox::No);
    return answer != QMessageBox::No;
}

bool QtUserDialogs::ask(QWidget *parent, const QString &text)
{
    return QMessageBox::question(parent, QString(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

} // namespace tessary
