#include "analysis/ScenePrePass.h"

#include "core/Utf8Repair.h"

namespace tessary {

void PreProcessScenes(const JsonDocument &doc, const TextForm &readAs, Catalogue &catalogue)
{
    catalogue.SceneList.clear();
    catalogue.CollectionName = json::readText(doc.root(), u"name");
    const QJsonArray sources = json::readArray(doc.root(), u"sources").value_or(QJsonArray());
    for (const QJsonValue entry : sources) {
        if (json::readText(entry, u"id") != u"scene")
            continue;
        TScene &scene = catalogue.SceneList.add();
        scene.Name = utf8Repair(json::readText(entry, u"name"), readAs);
        const std::optional<QJsonArray> items = json::readArray(entry, u"settings.items");
        if (!items)
            return; // the scene stays, with no items; later entries are not examined
        scene.Sources.reserve(int(items->size()));
        for (const QJsonValue item : *items)
            scene.Sources.add({utf8Repair(json::readText(item, u"name"), readAs)});
    }
}

SceneAssociation::SceneAssociation(const Catalogue &catalogue)
{
    const int count = catalogue.SceneCount();
    if (count == 0 || catalogue.SceneList[count].Numsources() == 0)
        return; // only the last scene is looked at: when it is empty, nothing matches
    for (const TScene &scene : catalogue.SceneList) {
        for (const TSourceInfo &item : scene.Sources)
            m_scenesBySource[item.Source].append(scene.Name);
    }
}

QString SceneAssociation::ListAssociatedScenes(const QString &Dasource) const
{
    const auto it = m_scenesBySource.constFind(Dasource);
    return it == m_scenesBySource.constEnd() ? QString() : it->join(QStringLiteral(", "));
}

} // namespace tessary
