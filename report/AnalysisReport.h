// The plain-text report of an analysis, and the distinct folder and type
// lists built with it.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/TextEncoding.h"
#include "migration/PathStyle.h"

#include <QString>
#include <QStringList>

namespace tessary {

struct AnalysisReport
{
    QStringList lines;      // one report line each; a blank line holds one space
    QStringList Folderlist; // distinct folder parts, in order of first appearance
    QStringList Typelist;   // distinct source types, in order of first appearance

    // The lines joined with the platform's line break, as the clipboard gets them.
    QString text() const;
};

// loadedFile: the loaded file's full path. readAs: the encoding the file was
// read in (the collection name is shown repaired).
AnalysisReport MakeReport(const Catalogue &catalogue, const QString &loadedFile,
                          TextEncoding readAs, PathStyle style);

} // namespace tessary
