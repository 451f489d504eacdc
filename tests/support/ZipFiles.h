// Hand-made .zip files for tests of bundles: entries written as given, names
// as raw bytes, nothing checked.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <archive.h>
#include <archive_entry.h>
#include <utility>
#include <vector>

namespace tessary::test {

using ZipEntry = std::pair<QByteArray, QByteArray>; // name, data

// Writes a stored .zip of the entries to path; false when it cannot.
inline bool writeZip(const QString &path, const std::vector<ZipEntry> &entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    archive_write_set_format_option(a, "zip", "compression", "store");
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const auto &[name, data] : entries) {
        if (!ok)
            break;
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, data.size());
        ok = archive_write_header(a, entry) == ARCHIVE_OK &&
             archive_write_data(a, data.constData(), size_t(data.size())) == data.size();
        archive_entry_free(entry);
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

} // namespace tessary::test
