// The exclusion marks of a catalogue's rows, known by what each row is (its
// source, its type and its place among that source's rows), not by its
// path: a relink changes paths, and the marks the user gave stay on the
// same rows.
#pragma once

#include "analysis/Catalogue.h"

#include <QHash>
#include <QString>

namespace tessary {

class RowMarks
{
public:
    RowMarks() = default;
    explicit RowMarks(const Catalogue &catalogue);

    // Sets the mark of every row of catalogue that was known here.
    void applyTo(Catalogue &catalogue) const;

private:
    QHash<QString, bool> m_marks;
};

} // namespace tessary
