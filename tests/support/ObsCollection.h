// Building scene collections in the shape OBS Studio 29 writes them: one
// line of compact JSON with sorted keys, raw UTF-8 without a mark, no final
// line break; list elements as {"hidden", "selected", "value"}.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace tessary::test {

// A playlist or slide show list.
inline QJsonArray pathList(const QStringList &paths)
{
    QJsonArray list;
    for (const QString &path : paths)
        list.append(QJsonObject{{"hidden", false}, {"selected", false}, {"value", path}});
    return list;
}

inline QJsonObject source(const QString &id, const QString &name, const QJsonObject &settings)
{
    return QJsonObject{{"id", id}, {"name", name}, {"settings", settings}, {"volume", 1.0}};
}

inline QJsonObject scene(const QString &name, const QStringList &items)
{
    QJsonArray list;
    for (const QString &item : items)
        list.append(QJsonObject{{"name", item}, {"visible", true}});
    return source("scene", name, QJsonObject{{"items", list}});
}

inline QJsonObject stinger(const QString &name, const QString &path)
{
    return QJsonObject{{"id", "obs_stinger_transition"},
                       {"name", name},
                       {"settings", QJsonObject{{"path", path}, {"transition_point", 1000}}}};
}

inline QByteArray obsFile(const QJsonArray &sources, const QJsonArray &transitions = {},
                          const QString &name = "Show", const QString &currentScene = "Main")
{
    const QJsonObject root{{"current_scene", currentScene},
                           {"name", name},
                           {"sources", sources},
                           {"transitions", transitions}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace tessary::test
