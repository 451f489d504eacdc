// Drives the real main window in tests: scripted dialogs, a shell that only
// records, and small scene collections written into a temporary folder.
#pragma once

#include "app/SystemShell.h"
#include "app/Unit1.h"
#include "app/UserDialogs.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <memory>
#include <vector>

namespace tessary::test {

class ScriptedDialogs : public UserDialogs
{
public:
    QString nextFile;       // what the open dialog answers; empty cancels
    QString nextFolder;     // what the folder dialog answers; empty cancels
    bool answerYes = false; // the answer to every Yes/No question
    QStringList questions;  // the Yes/No questions asked so far

    QString chooseFile(QWidget *, const OpenFileRequest &) override { return nextFile; }
    QString chooseFolder(QWidget *, const QString &, const QString &) override
    {
        return nextFolder;
    }
    bool confirm(QWidget *, const QString &text) override
    {
        questions << text;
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

    void openItem(const QString &path) override { m_calls.push_back({"item", path, {}}); }
    void openItemFolder(const QString &item, const QString &folder) override
    {
        m_calls.push_back({"folder", item, folder});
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

// Writes a collection named name whose scene "Main" shows every source.
inline QString writeCollection(const TempFolder &folder, const QString &fileName,
                               const QString &name, const std::vector<FixtureSource> &sources)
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
    return folder.write(fileName, QJsonDocument(collection).toJson());
}

class WindowHarness
{
public:
    WindowHarness()
    {
        // The window saves new collections into the user's scene collection
        // folder: point it into this test's own folder.
        qputenv("XDG_CONFIG_HOME", files.filePath(QStringLiteral("config")).toUtf8());
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        form = std::make_unique<TForm1>(std::move(dialogs),
                                        std::make_unique<RecordingShell>(shellCalls));
    }

    // Opens the file through the open button and waits for the analysis.
    void open(const QString &path)
    {
        m_dialogs->nextFile = path;
        form->Button1Click();
        form->waitForAnalysis();
    }

    template <typename T> T *child(const char *name) const
    {
        return form->findChild<T *>(QString::fromLatin1(name));
    }

    ScriptedDialogs &dialogs() const { return *m_dialogs; }

    TempFolder files;
    std::vector<ShellCall> shellCalls;
    std::unique_ptr<TForm1> form;

private:
    ScriptedDialogs *m_dialogs = nullptr;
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

} // namespace tessary::test
