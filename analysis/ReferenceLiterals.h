// Which string values of a collection text are the file and folder
// references the analysis reads. A path may be spelled the same elsewhere
// (a text source showing "/S/logo.png" on screen, a note): only the
// references are rewritten. The analysis itself decides, so that what is
// rewritten is always what was analysed.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/JsonStringRewriter.h"
#include "core/PathStyle.h"
#include "core/TextEncoding.h"

#include <QSet>

namespace tessary {

// The literals of rewriter (by their index) that hold one of catalogue's
// paths where the analysis reads it as a reference.
QSet<int> referenceLiterals(const JsonStringRewriter &rewriter, const Catalogue &catalogue,
                            const TextForm &form, PathStyle style);

// Limits rewriter to those literals (see JsonStringRewriter::limitTo).
void limitToReferences(JsonStringRewriter &rewriter, const Catalogue &catalogue,
                       const TextForm &form, PathStyle style);

} // namespace tessary
