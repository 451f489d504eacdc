// Unpacking a collection that was packed on another computer: its "./"
// paths become this computer's absolute paths inside the bundle folder, and
// the result is saved as a new collection beside the user's others, named
// " (unpacked Y.M.D.h.m.s)" instead of " (packed ...)". The bundle is only
// read.
#pragma once

#include "analysis/HeldText.h"
#include "core/PathStyle.h"
#include "platform/Clock.h"

#include <QString>
#include <QStringList>

namespace tessary {

struct UnpackOutcome
{
    QString failure;      // why nothing was done: the text is no collection
    QStringList resolved; // the "./" values now absolute
    QStringList leftAsIs; // "./" values that would lead outside the bundle
    int missingAfter = 0; // missing items of the unpacked collection
    bool saved = false;
    QString newFilePath;
    QString saveError;
    HeldText JSONfile; // the unpacked text

    bool ok() const { return failure.isEmpty(); }
};

// The text of a bundle's collection with its "./" paths resolved against
// bundleFile's folder; analysed and, when anything was resolved, saved into
// sceneCollectionFolder. Nothing is saved when no path was resolved.
UnpackOutcome unpackCollection(const QString &bundleFile, const HeldText &text,
                               const QString &sceneCollectionFolder,
                               const platform::LocalDateTime &at, PathStyle style);

} // namespace tessary
