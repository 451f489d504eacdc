#include "analysis/ScenePrePass.h"

#include "core/Utf8Repair.h"

namespace tessary {

namespace {

// Reads the items' names. A source shown in many scenes is named by many
// items: each distinct spelling is read and repaired once, and the scenes
// share that one text.
class ItemNames
{
public:
    explicit ItemNames(const TextForm &readAs) : m_readAs(readAs) {}

    QString of(const JsonValue &item)
    {
        const JsonValue name = item.value(u"name");
        const std::optional<QStringView> plain = name.plainString();
        if (!plain)
            return utf8Repair(name.toText(), m_readAs);
        const auto known = m_names.constFind(*plain);
        if (known != m_names.constEnd())
            return *known;
        const QString repaired = utf8Repair(plain->toString(), m_readAs);
        m_names.insert(*plain, repaired);
        return repaired;
    }

private:
    TextForm m_readAs;
    QHash<QStringView, QString> m_names; // keys point into the document
};

} // namespace

void PreProcessScenes(const JsonDocument &doc, const TextForm &readAs, Catalogue &catalogue)
{
    catalogue.SceneList.clear();
    catalogue.CollectionName = json::readText(doc.root(), u"name");
    const JsonArray sources = json::readArray(doc.root(), u"sources").value_or(JsonArray());
    ItemNames names(readAs);
    for (const JsonValue entry : sources) {
        if (json::readText(entry, u"id") != u"scene")
            continue;
        TScene &scene = catalogue.SceneList.add();
        scene.Name = utf8Repair(json::readText(entry, u"name"), readAs);
        const std::optional<JsonArray> items = json::readArray(entry, u"settings.items");
        if (!items)
            return; // the scene stays, with no items; later entries are not examined
        scene.Sources.reserve(int(items->size()));
        for (const JsonValue item : *items)
            scene.Sources.add({names.of(item)});
    }
}

SceneAssociation::SceneAssociation(const Catalogue &catalogue)
{
    const int count = catalogue.SceneCount();
    if (count == 0 || catalogue.SceneList[count].Numsources() == 0)
        return; // only the last scene is looked at: when it is empty, nothing matches
    m_sceneNames.reserve(count);
    for (const TScene &scene : catalogue.SceneList) {
        const int place = int(m_sceneNames.size());
        m_sceneNames.append(scene.Name);
        for (const TSourceInfo &item : scene.Sources)
            m_scenesBySource[item.Source].push_back(place);
    }
}

QString SceneAssociation::ListAssociatedScenes(const QString &Dasource) const
{
    const auto it = m_scenesBySource.constFind(Dasource);
    if (it == m_scenesBySource.constEnd())
        return {};
    const QLatin1String separator(", ");
    qsizetype length = 0;
    for (const int place : *it)
        length += m_sceneNames[place].size() + separator.size();
    QString joined;
    joined.reserve(length - separator.size());
    const std::vector<int> &places = *it;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (i > 0)
            joined += separator;
        joined += m_sceneNames[places[i]];
    }
    return joined;
}

} // namespace tessary
