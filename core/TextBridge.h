// Texts cross the platform layer as std::u16string; the logic uses QString.
#pragma once

#include <QString>
#include <string>

namespace tessary {

inline std::u16string toU16(QStringView text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()));
}

inline QString fromU16(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

} // namespace tessary
