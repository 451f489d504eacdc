// The scene catalogue: the in-memory model of the loaded collection. The
// loaded collection (LoadedCollection) holds it; each analysis builds a
// fresh one that replaces it there.
#pragma once

#include "analysis/FileTypes.h"
#include "analysis/OneBasedTable.h"

#include <QString>

namespace tessary {

// Why a row stays where it is rather than moving with the migration.
enum class KeptReason
{
    None,
    PartOfObs,               // a file of OBS Studio's own installation: never copied or rewritten
    WrittenByAnotherProgram, // a text source's file, which other programs keep writing
    FolderTooLarge,          // a page or script whose folder cannot move with it
};

// One item of a scene.
struct TSourceInfo
{
    QString Source; // the item's "name", after the UTF-8 repair

    bool operator==(const TSourceInfo &o) const { return Source == o.Source; }
};

// One scene with the names of the items it shows, in order.
struct TScene
{
    QString Name;
    OneBasedTable<TSourceInfo> Sources;

    int Numsources() const { return Sources.count(); }
    bool operator==(const TScene &o) const { return Name == o.Name && Sources == o.Sources; }
};

// One reference to a file or folder: a row of the review list and the report.
struct TSource
{
    QString Name;       // source or transition name
    QString Filename;   // disk form, tested, previewed, opened and copied
    QString SourceType; // the OBS type id
    QString Scenes;     // scenes showing the source, ", "-joined
    bool ExludeFromMigration = false;
    bool Valid = false;
    QString OBSPath; // the path exactly as the JSON holds it
    ItemIcon Icon = ItemIcon::None;
    bool IsDirectory = false;
    QString OBSFilePart; // last part of OBSPath, in the JSON form
    // Set by the analysis. A row kept where it is starts excluded.
    KeptReason Kept = KeptReason::None;
    // A page or script: the migration copies the folder it sits in, whole,
    // and points the path at it inside the copy.
    bool MovesWithFolder = false;
    // A missing file of this kind keeps the migration from starting. The
    // files of filters, scripts, pages, text sources, track mattes and the
    // stingers of scene items keep their paths instead.
    bool BlocksWhenMissing = true;
    // The disk gave no answer on this path within the time limit (an
    // unreachable share): the row counts as missing.
    bool NoAnswer = false;

    bool operator==(const TSource &o) const
    {
        return Name == o.Name && Filename == o.Filename && SourceType == o.SourceType &&
               Scenes == o.Scenes && ExludeFromMigration == o.ExludeFromMigration &&
               Valid == o.Valid && OBSPath == o.OBSPath && Icon == o.Icon &&
               IsDirectory == o.IsDirectory && OBSFilePart == o.OBSFilePart && Kept == o.Kept &&
               MovesWithFolder == o.MovesWithFolder && BlocksWhenMissing == o.BlocksWhenMissing &&
               NoAnswer == o.NoAnswer;
    }
};

class Catalogue
{
public:
    OneBasedTable<TScene> SceneList;   // in "sources" order
    OneBasedTable<TSource> SourceList; // sources in document order, then transitions
    QString CollectionName;            // the top-level "name" as read, unrepaired
    QString SelectedItemPath;          // Filename of the row selected last

    int SceneCount() const { return SceneList.count(); }
    int SourceCount() const { return SourceList.count(); }
    // Rows whose file or folder is missing.
    int ErrorCount() const;
    // Missing rows that keep a migration or a pack from starting.
    int BlockingErrorCount() const;

    // Takes over a freshly analysed catalogue. The selection belongs to the
    // review list, not to the analysis, so it is kept.
    void adoptAnalysis(Catalogue fresh);

    bool operator==(const Catalogue &o) const
    {
        return SceneList == o.SceneList && SourceList == o.SourceList &&
               CollectionName == o.CollectionName && SelectedItemPath == o.SelectedItemPath;
    }
};

} // namespace tessary
