// Drives the real main window in tests: scripted dialogs, a shell that only
// records, and small scene collections written into a temporary folder, in
// the host's path style or in Windows style.
#pragma once

#include "app/SystemShell.h"
#include "app/Unit1.h"
#include "app/UserDialogs.h"
#include "core/HostPaths.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "platform/FileSystem.h"
#include "support/MigrationDoubles.h"
#include "support/TestFiles.h"
#include "support/WorkingFolder.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTabWidget>
#include <memory>
#include <vector>

namespace tessary::test {

class ScriptedDialogs : public UserDialogs
{
public:
    QString nextFile;                // what the open dialog answers; empty cancels
    int fileRequests = 0;            // how often the open dialog was shown
    OpenFileRequest lastFileRequest; // what the open dialog was asked last
    QString nextChoice;              // the named button a choice is answered with; empty cancels
    QString nextFolder;              // what the folder dialog answers; empty cancels
    bool answerYes = false;          // the answer to every Yes/No question
    QStringList noTo;                // ... but those starting so are answered No
    QString nextNewFile;             // what the save dialog answers; empty cancels
    QStringList questions;           // the Yes/No questions asked so far
    QStringList told;                // what information boxes said
    std::optional<ServerAddress> nextAddress; // the address dialog's answer; none cancels
    QStringList passwords;         // the password dialog's answers, in turn; none left cancels
    QStringList passwordQuestions; // the password questions asked so far

    QString chooseFile(QWidget *, const OpenFileRequest &request) override
    {
        ++fileRequests;
        lastFileRequest = request;
        return nextFile;
    }
    QString chooseFolder(QWidget *, const QString &, const QString &) override
    {
        return nextFolder;
    }
    bool confirm(QWidget *, const QString &text) override
    {
        questions << text;
        return answerYes;
    }
    QString chooseNewFile(QWidget *, const OpenFileRequest &) override { return nextNewFile; }
    std::optional<ServerAddress> chooseServerAddress(QWidget *, const QString &,
                                                     const ServerAddress &) override
    {
        return nextAddress;
    }
    std::optional<QString> askPassword(QWidget *, const QString &text) override
    {
        passwordQuestions << text;
        if (passwords.isEmpty())
            return std::nullopt;
        return passwords.takeFirst();
    }
    void inform(QWidget *, const QString &text) override { told << text; }
    std::optional<int> choose(QWidget *, const QString &text, const QStringList &buttons) override
    {
        questions << text;
        const int index = int(buttons.indexOf(nextChoice));
        if (index < 0)
            return std::nullopt;
        return index;
    }
    bool ask(QWidget *, const QString &text) override
    {
        questions << text;
        for (const QString &start : noTo) {
            if (text.startsWith(start))
                return false;
        }
        return answerYes;
    }
};

struct ShellCall
{
    QString what; // "item", "folder" or "url"
    QString first;
    QString second;

    bool operator==(const ShellCall &o) const
    {
        return what == o.what && first == o.first && second == o.second;
    }
};

class RecordingShell : public SystemShell
{
public:
    explicit RecordingShell(std::vector<ShellCall> &calls) : m_calls(calls) {}

    // What openItem and openItemFolder answer: false plays a system that
    // cannot open the item.
    bool opens = true;

    bool openItem(const QString &path) override
    {
        m_calls.push_back({"item", path, {}});
        return opens;
    }
    bool openItemFolder(const QString &item, const QString &folder) override
    {
        m_calls.push_back({"folder", item, folder});
        return opens;
    }
    void openUrl(const QString &url) override { m_calls.push_back({"url", url, {}}); }

private:
    std::vector<ShellCall> &m_calls;
};

// One file-bearing image or media source shown in the scene "Main".
struct FixtureSource
{
    QString name;
    QString path; // disk path
    QString id = QStringLiteral("image_source");
};

// A collection named name whose scene "Main" shows every source.
inline QByteArray collectionJson(const QString &name, const std::vector<FixtureSource> &sources)
{
    QJsonArray items;
    QJsonArray entries;
    for (const FixtureSource &source : sources) {
        items.append(QJsonObject{{"name", source.name}});
        QJsonObject settings;
        if (source.id == QLatin1String("ffmpeg_source"))
            settings.insert("local_file", source.path);
        else if (source.id == QLatin1String("slideshow"))
            settings.insert("files", QJsonArray{QJsonObject{{"value", source.path}}});
        else
            settings.insert("file", source.path);
        entries.append(
            QJsonObject{{"id", source.id}, {"name", source.name}, {"settings", settings}});
    }
    entries.prepend(QJsonObject{
        {"id", "scene"}, {"name", "Main"}, {"settings", QJsonObject{{"items", items}}}});
    const QJsonObject collection{
        {"name", name}, {"sources", entries}, {"transitions", QJsonArray()}};
    return QJsonDocument(collection).toJson();
}

// Writes that collection as fileName in folder.
inline QString writeCollection(const TempFolder &folder, const QString &fileName,
                               const QString &name, const std::vector<FixtureSource> &sources)
{
    return folder.write(fileName, collectionJson(name, sources));
}

// The real window over files in this test's temporary folder, in either
// path style. In Windows style the window spells every path as Windows does
// (C:\media\logo.png); on a POSIX host such a path has no slash and so is one
// file name, which the harness keeps in its temporary folder by making that
// the working folder. On Windows the paths are the temporary folder's own.
// The dialogs answer as Qt's dialogs do on Windows, with forward slashes.
class WindowHarness
{
public:
    // collectionFolders: the user's collection folders, relative to the
    // temporary folder (host style only; made by the test).
    explicit WindowHarness(
        PathStyle style = hostPathStyle(),
        const std::vector<std::pair<QString, CollectionFolderKind>> &collectionFolders = {},
        std::optional<ObsEndpoint> obs = {}, std::chrono::milliseconds obsTimeLimit = {})
        : style(style), m_workingFolder(files.path())
    {
        HostPaths paths;
        paths.style = style;
        if (emulatesWindows()) {
            paths.sceneCollectionFolder =
                QStringLiteral("C:\\Users\\Bob\\AppData\\Roaming\\obs-studio\\basic\\scenes");
            paths.migrationStartFolder = QStringLiteral("C:\\");
        } else {
            // Never the user's own folder.
            paths.sceneCollectionFolder = place(QStringLiteral("config/obs-studio/basic/scenes"));
            paths.migrationStartFolder = place(QString());
            for (const auto &[relative, kind] : collectionFolders)
                paths.collectionFolders.push_back({place(relative), kind});
        }
        WindowServices services;
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        services.dialogs = std::move(dialogs);
        auto shell = std::make_unique<RecordingShell>(shellCalls);
        m_shell = shell.get();
        services.shell = std::move(shell);
        services.paths = paths;
        // No OBS Studio unless the test brings its stand-in: a loopback port
        // where nothing listens.
        ObsEndpoint nowhere;
        nowhere.port = 1;
        services.obsEndpoints = QVector<ObsEndpoint>{obs ? *obs : nowhere};
        if (obsTimeLimit.count() > 0)
            services.obsTimeLimit = obsTimeLimit;
        services.clock = &clock;
        form = std::make_unique<TForm1>(std::move(services));
    }

    // Opens the file through the open button and waits for the analysis.
    void open(const QString &path)
    {
        m_dialogs->nextFile = dialogForm(path);
        form->Button1Click();
        form->waitForAnalysis();
    }

    template <typename T> T *child(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }

    ScriptedDialogs &dialogs() const { return *m_dialogs; }
    RecordingShell &shell() const { return *m_shell; }

    // The window's path for relative ("media/logo.png"): inside the
    // temporary folder, or in Windows style C:\media\logo.png.
    QString place(const QString &relative) const
    {
        if (!emulatesWindows()) {
            const QString path = relative.isEmpty() ? files.path() : files.filePath(relative);
            return QDir::toNativeSeparators(path);
        }
        return QStringLiteral("C:\\") + QString(relative).replace(u'/', u'\\');
    }
    // Where the bytes of a window path lie on this host.
    QString hostFile(const QString &windowPath) const
    {
        return emulatesWindows() ? files.filePath(windowPath) : windowPath;
    }
    // The system's reason why the file at a window path cannot be read.
    QString unreadableBecause(const QString &windowPath) const
    {
        return fromU16(platform::readWholeFile(toU16(hostFile(windowPath))).error);
    }
    // A path as a dialog gives it: forward slashes on Windows too.
    QString dialogForm(const QString &windowPath) const
    {
        return style == PathStyle::Windows ? QString(windowPath).replace(u'\\', u'/') : windowPath;
    }
    // Writes bytes at a window path.
    QString write(const QString &windowPath, const QByteArray &bytes) const
    {
        const QString host = hostFile(windowPath);
        QDir().mkpath(QFileInfo(host).absolutePath());
        QFile file(host);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return windowPath;
    }
    // A small real PNG picture at place(relative).
    QString picture(const QString &relative, QSize size) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = place(relative);
        QDir().mkpath(QFileInfo(hostFile(path)).absolutePath());
        image.save(hostFile(path), "PNG");
        return path;
    }
    // A collection at place(relative) whose scene "Main" shows every source;
    // the sources' window paths are written as OBS Studio writes them.
    QString collection(const QString &relative, const QString &name,
                       std::vector<FixtureSource> sources) const
    {
        for (FixtureSource &source : sources)
            source.path = dialogForm(source.path);
        const QString path = place(relative);
        write(path, collectionJson(name, sources));
        return path;
    }
    // The names of the files directly in folder (a window path).
    QStringList filesIn(const QString &folder) const
    {
        if (!emulatesWindows())
            return QDir(folder).entryList(QDir::Files);
        const QString prefix = withTrailingSeparator(folder, style);
        QStringList names;
        for (const QString &name : QDir(files.path()).entryList(QDir::Files)) {
            if (name.startsWith(prefix) && !name.mid(prefix.size()).contains(u'\\'))
                names << name.mid(prefix.size());
        }
        return names;
    }

    TempFolder files;
    const PathStyle style;
    // 7 March 2024, 09:05:03.042; it can hold a running attempt (HeldClock).
    HeldClock clock;
    std::vector<ShellCall> shellCalls;
    std::unique_ptr<TForm1> form;

private:
    // Windows paths on a host that is not Windows: kept as single file names.
    bool emulatesWindows() const
    {
        return style == PathStyle::Windows && hostPathStyle() != PathStyle::Windows;
    }

    WorkingFolder m_workingFolder;
    ScriptedDialogs *m_dialogs = nullptr;
    RecordingShell *m_shell = nullptr;
};

// A small real PNG picture of the given size.
inline QString writePicture(const TempFolder &folder, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = folder.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    image.save(path, "PNG");
    return path;
}

// The object names of the tabs that can be chosen, in their order.
inline QStringList shownTabs(const QTabWidget *tabs)
{
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->isTabVisible(i))
            names << tabs->widget(i)->objectName();
    }
    return names;
}

} // namespace tessary::test
