// Which file-type badge a row of an existing file shows.
#pragma once

#include "analysis/Catalogue.h"

#include <QStringView>

namespace tessary {

// The badge for an upper-cased extension with its dot (".PNG"); None for an
// extension outside the table (".JPEG", ".FLAC") and for no extension.
ItemIcon iconForExtension(QStringView upperExtension);

} // namespace tessary
