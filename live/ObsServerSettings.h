// Where the user's own OBS Studio has its WebSocket server: read from each
// OBS Studio configuration folder, never written. obs-websocket 5.1 (OBS
// Studio 29) keeps its settings in global.ini under [OBSWebSocket]; 5.2 and
// later (OBS Studio 30 and later) in plugin_config/obs-websocket/config.json.
#pragma once

#include "core/SceneCollectionFolders.h"
#include "live/ObsConnection.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace tessary {

struct ObsServerSettings
{
    QString configFolder;
    bool found = false; // either file named the server
    bool enabled = false;
    quint16 port = 4455;
    bool authRequired = false;
    QString password; // kept in memory only
};

// The settings of one configuration folder: config.json when it names the
// server, else global.ini.
ObsServerSettings readObsServerSettings(const QString &configFolder);

// The configuration folders the collection folders come from: the folder two
// levels above each basic/scenes, each once, in order.
QStringList configFoldersOf(const CollectionFolders &folders);

// Where to connect for these settings: 127.0.0.1 and their port.
ObsEndpoint endpointOf(const ObsServerSettings &settings);

// The endpoints of this user's OBS Studio installations, those found first.
QVector<ObsEndpoint> userObsEndpoints(const CollectionFolders &folders);

} // namespace tessary
