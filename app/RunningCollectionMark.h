// The start page's mark for the collection the running OBS Studio has open:
// "✓ open in OBS Studio" beside its name.
#pragma once

#include <QString>

class QTableWidget;

namespace tessary {

// Marks the rows of list (the start page's) whose name is runningName and
// unmarks the others; an empty runningName unmarks all.
void markRunningCollection(QTableWidget &list, int nameColumn, const QString &runningName);

} // namespace tessary
