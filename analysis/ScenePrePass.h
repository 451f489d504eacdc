// The scene pre-pass: every scene of the collection with the names of the
// items it shows, and the association of a source with the scenes showing it.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/JsonDocument.h"
#include "core/TextEncoding.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace tessary {

// Rebuilds SceneList and sets CollectionName from doc, whose root is an
// object with a "sources" array. readAs is the encoding the text was read
// in; names get the UTF-8 repair under it.
//
// A scene whose "settings" has no "items" array ends the pass: that scene is
// kept with no items and later entries are not examined.
void PreProcessScenes(const JsonDocument &doc, const TextForm &readAs, Catalogue &catalogue);

// Answers which scenes show a source, from the scenes of one catalogue.
class SceneAssociation
{
public:
    explicit SceneAssociation(const Catalogue &catalogue);

    // The names of the scenes showing Dasource, in catalogue order, joined
    // by ", "; a scene showing it twice is named twice. Names compare
    // exactly. Empty when the last scene has no items.
    QString ListAssociatedScenes(const QString &Dasource) const;

private:
    QStringList m_sceneNames; // in catalogue order
    // Places in m_sceneNames, one per showing item: a show of a thousand
    // scenes has hundreds of thousands of items.
    QHash<QString, std::vector<int>> m_scenesBySource;
};

} // namespace tessary
