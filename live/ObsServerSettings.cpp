/*
 * Reads the WebSocket server settings from OBS Studio's configuration folders and turns them into
 * a list of endpoints to try. Collection folders lead to configuration folders, each of these to
 * one set of settings, and each set to one endpoint. Within a folder the JSON file is tried before
 * the ini file. A folder where neither names a server still yields an endpoint, placed after those
 * that were found.
 */
#include "live/ObsServerSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessary {

namespace {

// A longer file is cut at 1,048,576 bytes; JSON cut off in the middle no longer parses and counts
// as naming no server.
constexpr qint64 kReadLimit = 1 << 20; // both files are a few kilobytes

// "True" and "1" are true; any other text, the empty one included, is false.
bool isTrue(QStringView value)
{
    return value.compare(u"true", Qt::CaseInsensitive) == 0 || value == u"1";
}

// The [OBSWebSocket] section of global.ini, read by hand as the collection
// folders' entry is (QSettings would take backslashes for escapes).
bool readGlobalIni(const QString &configFolder, ObsServerSettings &settings)
{
    QFile file(QDir(configFolder).filePath(QStringLiteral("global.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.read(kReadLimit));
    // A byte order mark left in place would stick to the first line and keep a section header
    // there from matching.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    bool inSection = false;
    bool any = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        // Any header ends the section before it, so a ServerPort under another header is ignored.
        if (line.startsWith(u'[')) {
            inSection = line == u"[OBSWebSocket]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inSection || equals < 0)
            continue;
        const QStringView key = line.left(equals).trimmed();
        // Only the first equals sign divides the line, so a password "a=b" stays whole.
        const QStringView value = line.mid(equals + 1).trimmed();
        if (key == u"ServerEnabled") {
            settings.enabled = isTrue(value);
            any = true;
        } else if (key == u"ServerPort") {
            bool ok = false;
            const uint port = value.toUInt(&ok);
            // A port such as 0 or 70000 leaves the default 4455 standing, yet the key still counts
            // as naming the server.
            if (ok && port > 0 && port < 65536)
                settings.port = static_cast<quint16>(port);
            any = true;
        } else if (key == u"AuthRequired") {
            settings.authRequired = isTrue(value);
        } else if (key == u"ServerPassword") {
            settings.password = value.toString();
        }
    }
    return any;
}

bool readConfigJson(const QString &configFolder, ObsServerSettings &settings)
{
    QFile file(
        QDir(configFolder).filePath(QStringLiteral("plugin_config/obs-websocket/config.json")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject o = QJsonDocument::fromJson(file.read(kReadLimit)).object();
    // An unreadable document gives an empty object and ends here too, before settings is touched.
    if (!o.contains(QLatin1String("server_enabled")) && !o.contains(QLatin1String("server_port")))
        return false;
    settings.enabled = o.value(QLatin1String("server_enabled")).toBool();
    const int port = o.value(QLatin1String("server_port")).toInt(4455);
    if (port > 0 && port < 65536)
        settings.port = static_cast<quint16>(port);
    settings.authRequired = o.value(QLatin1String("auth_required")).toBool();
    settings.password = o.value(QLatin1String("server_password")).toString();
    return true;
}

} // namespace

ObsServerSettings readObsServerSettings(const QString &configFolder)
{
    ObsServerSettings settings;
    settings.configFolder = configFolder;
    settings.found = readConfigJson(configFolder, settings);
    if (!settings.found) {
        // The ini reader sets only the keys it meets, so it has to start from the defaults.
        settings = ObsServerSettings();
        settings.configFolder = configFolder;
        settings.found = readGlobalIni(configFolder, settings);
    }
    // A password may stay on file after authentication is switched off; it is not passed on then.
    if (!settings.authRequired)
        settings.password.clear();
    return settings;
}

QStringList configFoldersOf(const CollectionFolders &folders)
{
    QStringList configs;
    for (const CollectionFolder &folder : folders) {
        const QString path = QDir::fromNativeSeparators(folder.path);
        if (!path.endsWith(QLatin1String("/basic/scenes")))
            continue; // a moved folder: its configuration folder is not above it
        // "/home/u/obs-studio/basic/scenes" becomes "/home/u/obs-studio".
        const QString config =
            QDir::toNativeSeparators(path.left(path.size() - int(qstrlen("/basic/scenes"))));
        if (!configs.contains(config))
            configs << config;
    }
    return configs;
}

ObsEndpoint endpointOf(const ObsServerSettings &settings)
{
    ObsEndpoint endpoint;
    endpoint.port = settings.port;
    endpoint.password = settings.password;
    endpoint.serverEnabled = settings.enabled;
    return endpoint;
}

QVector<ObsEndpoint> userObsEndpoints(const CollectionFolders &folders)
{
    QVector<ObsEndpoint> found;
    QVector<ObsEndpoint> rest;
    for (const QString &config : configFoldersOf(folders)) {
        const ObsServerSettings settings = readObsServerSettings(config);
        (settings.found ? found : rest).append(endpointOf(settings));
    }
    found += rest;
    // With no configuration folder at all, one default endpoint keeps the list from being empty.
    if (found.isEmpty())
        found.append(ObsEndpoint());
    return found;
}

} // namespace tessary
