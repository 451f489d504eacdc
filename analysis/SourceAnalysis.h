// The check of every file-bearing source and stinger transition.
#pragma once

#include "analysis/AnalysisControl.h"
#include "analysis/Catalogue.h"
#include "analysis/JsonDocument.h"
#include "analysis/ScenePrePass.h"
#include "core/PathStyle.h"
#include "core/TextEncoding.h"

namespace tessary {

// Rebuilds SourceList from doc (an object with "sources" and "transitions"
// arrays): one row per referenced file or folder, each tested on disk.
void ProcessSourcesAndStingers(const JsonDocument &doc, TextEncoding readAs, PathStyle style,
                               const SceneAssociation &scenes, Catalogue &catalogue,
                               const AnalysisControl &control = {});

} // namespace tessary
