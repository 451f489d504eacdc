// The plain-text report of an analysis, and the distinct folder and type
// lists built with it.
#pragma once

#include "analysis/Catalogue.h"
#include "core/PathStyle.h"
#include "core/TextEncoding.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tessary {

struct AnalysisReport
{
    QStringList lines;      // one report line each; a blank line holds one space
    QStringList Folderlist; // distinct folder parts, in order of first appearance
    QStringList Typelist;   // distinct source types, in order of first appearance

    // The lines joined with "\n", as the clipboard and the command line get them.
    QString text() const;
};

// Builds the report of an analysed catalogue. loadedFile: the loaded file's
// full path, shown as given. readAs: the encoding the file was read in; the
// collection name is shown after the UTF-8 repair under it, while the
// catalogue keeps the name as read. style: how the rows' Filename is spelled,
// which decides where a folder part ends.
AnalysisReport MakeReport(const Catalogue &catalogue, const QString &loadedFile,
                          const TextForm &readAs, PathStyle style);

// The same report handed to sink line by line as it is made, for output
// that is written as it goes; the lines of the result stay empty.
using ReportLineSink = std::function<void(const QString &line)>;
AnalysisReport WriteReport(const Catalogue &catalogue, const QString &loadedFile,
                           const TextForm &readAs, PathStyle style, const ReportLineSink &sink);

} // namespace tessary
