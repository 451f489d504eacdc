// The check of every file a collection makes OBS Studio read: media of
// sources, stinger videos, text and page files, the files of filters, the
// stingers of scene items and the scripts of the scripts tool.
#pragma once

#include "analysis/AnalysisControl.h"
#include "analysis/Catalogue.h"
#include "analysis/JsonDocument.h"
#include "analysis/ScenePrePass.h"
#include "core/PathStyle.h"
#include "core/TextEncoding.h"

namespace tessary {

// Rebuilds SourceList from doc (an object with "sources" and "transitions"
// arrays, and optionally "groups" and "modules"): one row per referenced file
// or folder, each tested on disk (each distinct path once, side by side, on
// the pool control.pathChecks sets; a path the disk does not answer in time
// is a missing row with NoAnswer set). First the images, media, playlists and
// slide shows of "sources" and the stingers of "transitions", in document
// order; then, again in document order, the files of the other kinds: for
// each entry of "sources" and then "groups" its text or page file, its
// filters' files and its items' stingers; the track mattes of "transitions";
// the scripts. A setting that OBS would not read (its flag off or absent)
// gives no row. Each row also learns whether it stays where it is (files of
// OBS Studio's installation, text sources' files, pages and scripts whose
// folder cannot move with them; such rows start excluded), whether a page or
// script moves with its folder, and whether a missing file of its kind keeps
// a migration from starting.
void ProcessSourcesAndStingers(const JsonDocument &doc, const TextForm &readAs, PathStyle style,
                               const SceneAssociation &scenes, Catalogue &catalogue,
                               const AnalysisControl &control = {});

} // namespace tessary
