/*
 * Puts the window's questions to the user in Qt dialogs and hands each answer back as a plain
 * value. A cancelled file or folder dialog comes back as an empty string, while the address,
 * password and named-button questions come back as nullopt, so a caller has to test for that
 * before using the result. The class keeps no state between calls: what the user entered is read
 * out of the dialog before the method returns. Folder choice goes through a QFileDialog subclass
 * that changes what counts as an acceptable name.
 */
#include "app/UserDialogs.h"

#include "core/AppInfo.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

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
    // AnyFile lets the user name a file that does not exist yet. Only the name is returned;
    // nothing is created here. With a default suffix of "json", a typed "scenes" comes back as
    // "scenes.json".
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

namespace {

// A folder dialog that takes a typed name of a folder not made yet (a
// migration's new target, typed by a keyboard user) instead of refusing it
// as "Directory not found": whoever asked creates it.
class NewFolderDialog : public QFileDialog
{
public:
    NewFolderDialog(QWidget *parent, const QString &title, const QString &folder)
        : QFileDialog(parent, title, folder)
    {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
        // Qt's own dialog on every system, so that a typed name is ours.
        setOption(QFileDialog::DontUseNativeDialog);
    }

    // A typed new folder takes precedence over the selection; value(0) gives an empty string
    // rather than failing when nothing is selected.
    QString chosen() const { return m_typedNew.isEmpty() ? selectedFiles().value(0) : m_typedNew; }

    void accept() override
    {
        const QStringList files = selectedFiles();
        const QFileInfo typed(files.value(0));
        // Only the last part of the path may be missing. With an existing /a, typing /a/new is
        // taken as it stands, but /a/x/new with no /a/x goes on to Qt's own check.
        if (files.size() == 1 && !typed.exists() && typed.dir().exists()) {
            m_typedNew = typed.absoluteFilePath();
            // Calls QDialog's accept directly, because QFileDialog's would refuse the missing
            // folder and keep the dialog open.
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }

private:
    QString m_typedNew;
};

} // namespace

QString QtUserDialogs::chooseFolder(QWidget *parent, const QString &title,
                                    const QString &initialFolder)
{
    NewFolderDialog dialog(parent, title, initialFolder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosen();
}

bool QtUserDialogs::confirm(QWidget *parent, const QString &text)
{
    // No default button is passed, unlike in ask(), where Enter alone answers No.
    const auto answer =
        QMessageBox::information(parent, QString(), text, QMessageBox::Yes | QMessageBox::No);
    return answer != QMessageBox::No;
}

bool QtUserDialogs::ask(QWidget *parent, const QString &text)
{
    return QMessageBox::question(parent, QString(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

std::optional<ServerAddress> QtUserDialogs::chooseServerAddress(QWidget *parent,
                                                                const QString &title,
                                                                const ServerAddress &given)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    auto *form = new QFormLayout(&dialog);
    auto *host = new QLineEdit(given.host, &dialog);
    auto *port = new QSpinBox(&dialog);
    // The range has to come before the value: a spin box starts at 0 to 99 and would cut 4455 down
    // to 99. Its upper end also makes the later cast to quint16 lossless.
    port->setRange(1, 65535);
    // Port 0 stands for none given and is replaced by 4455.
    port->setValue(given.port > 0 ? given.port : 4455);
    form->addRow(QStringLiteral("Address:"), host);
    form->addRow(QStringLiteral("Port:"), port);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(host, &QLineEdit::textChanged, &dialog, [buttons](const QString &text) {
        buttons->button(QDialogButtonBox::Ok)->setEnabled(!text.trimmed().isEmpty());
    });
    // textChanged fires only on a change, so the button's first state is set by hand; a blank
    // starting host leaves OK disabled until something other than spaces is typed.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!given.host.trimmed().isEmpty());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ServerAddress{host->text().trimmed(), static_cast<quint16>(port->value())};
}

std::optional<QString> QtUserDialogs::askPassword(QWidget *parent, const QString &text)
{
    // Tells a cancelled box from one accepted with nothing typed, since the returned text is empty
    // in both cases.
    bool ok = false;
    const QString password =
        QInputDialog::getText(parent, QString(), text, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return password;
}

std::optional<int> QtUserDialogs::choose(QWidget *parent, const QString &text,
                                         const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Question, kApplicationTitle, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton *> named;
    for (const QString &name : buttons)
        named << box.addButton(name, QMessageBox::AcceptRole);
    // Escape is Cancel, never one of the choices.
    box.setEscapeButton(box.addButton(QMessageBox::Cancel));
    if (!named.isEmpty())
        box.setDefaultButton(static_cast<QPushButton *>(named.constFirst()));
    box.exec();
    // Buttons are matched by pointer, in the order of the given names. With two names, the second
    // gives 1; Cancel was never added to the list, so indexOf gives -1 and the answer is none.
    const int index = int(named.indexOf(box.clickedButton()));
    if (index < 0)
        return std::nullopt;
    return index;
}

void QtUserDialogs::inform(QWidget *parent, const QString &text)
{
    QMessageBox::about(parent, kApplicationTitle, text);
}

} // namespace tessary
