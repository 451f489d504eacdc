#include "analysis/CollectionName.h"

#include "analysis/HeldText.h"
#include "core/JsonEscapes.h"
#include "core/Utf8Repair.h"

#include <QFile>

namespace tessary {

namespace {

// OBS Studio writes "name" near the start; a prefix this long mostly holds it.
constexpr qint64 kFirstRead = 64 * 1024;
// A name further in than this is not looked for.
constexpr qint64 kReadLimit = 64 * 1024 * 1024;

// Walks the text of one JSON object. Each step either succeeds, runs off the
// end of the text (which may only be a prefix) or meets a malformed text.
class NameScanner
{
public:
    explicit NameScanner(QStringView text) : m_text(text) {}

    enum class Step
    {
        Ok,
        End,
        Bad
    };

    NameScan run(bool complete, QString *name)
    {
        const Step step = scan(name);
        if (step == Step::Ok)
            return NameScan::Found;
        if (step == Step::End && !complete)
            return NameScan::NeedMore;
        return NameScan::Absent;
    }

private:
    Step scan(QString *name)
    {
        if (!skipSpace())
            return Step::End;
        if (m_text[m_at++] != u'{')
            return Step::Bad;
        for (;;) {
            if (!skipSpace())
                return Step::End;
            if (m_text[m_at] == u'}')
                return Step::Bad; // the object ended without a name
            QString key;
            if (const Step step = string(&key); step != Step::Ok)
                return step;
            if (!skipSpace())
                return Step::End;
            if (m_text[m_at++] != u':')
                return Step::Bad;
            if (!skipSpace())
                return Step::End;
            if (key == u"name") {
                if (m_text[m_at] != u'"')
                    return Step::Bad;
                return string(name);
            }
            if (const Step step = skipValue(); step != Step::Ok)
                return step;
            if (!skipSpace())
                return Step::End;
            const QChar after = m_text[m_at++];
            if (after == u'}')
                return Step::Bad;
            if (after != u',')
                return Step::Bad;
        }
    }

    // False when the text ends first.
    bool skipSpace()
    {
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
                return true;
            ++m_at;
        }
        return false;
    }

    static int hexValue(QChar c)
    {
        if (c >= u'0' && c <= u'9')
            return c.unicode() - u'0';
        if (c >= u'a' && c <= u'f')
            return c.unicode() - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c.unicode() - u'A' + 10;
        return -1;
    }

    // A string at m_at; its characters, escapes resolved, into value unless
    // value is null.
    Step string(QString *value)
    {
        if (m_text[m_at] != u'"')
            return Step::Bad;
        ++m_at;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (c == u'"')
                return Step::Ok;
            if (c != u'\\') {
                if (value)
                    value->append(c);
                continue;
            }
            if (m_at >= m_text.size())
                return Step::End;
            const QChar kind = m_text[m_at++];
            QChar resolved;
            switch (kind.unicode()) {
            case u'"':
            case u'\\':
            case u'/':
                resolved = kind;
                break;
            case u'b':
                resolved = u'\b';
                break;
            case u'f':
                resolved = u'\f';
                break;
            case u'n':
                resolved = u'\n';
                break;
            case u'r':
                resolved = u'\r';
                break;
            case u't':
                resolved = u'\t';
                break;
            case u'u': {
                if (m_at + 4 > m_text.size())
                    return Step::End;
                int code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(m_text[m_at++]);
                    if (digit < 0)
                        return Step::Bad;
                    code = code * 16 + digit;
                }
                resolved = QChar(char16_t(code));
                break;
            }
            default:
                return Step::Bad;
            }
            if (value)
                value->append(resolved);
        }
        return Step::End;
    }

    // Any value at m_at: a string, an object or array (nested to any depth),
    // or a number, true, false or null.
    Step skipValue()
    {
        const QChar first = m_text[m_at];
        if (first == u'"')
            return string(nullptr);
        if (first == u'{' || first == u'[') {
            int depth = 0;
            while (m_at < m_text.size()) {
                const QChar c = m_text[m_at];
                if (c == u'"') {
                    if (const Step step = string(nullptr); step != Step::Ok)
                        return step;
                    continue;
                }
                ++m_at;
                if (c == u'{' || c == u'[') {
                    ++depth;
                } else if (c == u'}' || c == u']') {
                    if (--depth == 0)
                        return Step::Ok;
                }
            }
            return Step::End;
        }
        const qsizetype start = m_at;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            if (c == u',' || c == u'}' || c == u']' || c == u' ' || c == u'\t' || c == u'\r' ||
                c == u'\n')
                return m_at > start ? Step::Ok : Step::Bad;
            ++m_at;
        }
        return Step::End;
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

// A prefix of a file without a UTF-16 mark, shortened so that it does not end
// inside a UTF-8 sequence: a cut sequence would make a UTF-8 file look like
// no UTF-8 at all, and the whole prefix would be read through the code page.
QByteArray withoutCutSequence(QByteArray prefix)
{
    if (prefix.startsWith("\xFF\xFE") || prefix.startsWith("\xFE\xFF"))
        return prefix;
    qsizetype lead = prefix.size();
    while (lead > 0 && prefix.size() - lead < 3 && (uchar(prefix[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return prefix;
    const uchar first = uchar(prefix[lead - 1]);
    const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (length > 1 && prefix.size() - (lead - 1) < length)
        prefix.truncate(lead - 1);
    return prefix;
}

} // namespace

NameScan scanTopLevelName(QStringView text, bool complete, QString *name)
{
    QString found;
    const NameScan result = NameScanner(text).run(complete, &found);
    if (result == NameScan::Found && name)
        *name = found;
    return result;
}

CollectionNameRead readCollectionName(const QString &path, platform::CodePage codePage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot be read: %1").arg(file.errorString())};
    QByteArray bytes;
    for (qint64 want = kFirstRead;; want *= 4) {
        const QByteArray more = file.read(qMin(want, kReadLimit) - bytes.size());
        if (more.isEmpty() && file.error() != QFileDevice::NoError)
            return {{}, QStringLiteral("cannot be read: %1").arg(file.errorString())};
        bytes += more;
        const bool whole = file.atEnd();
        // Decoded as the program loads a collection, so that the name reads
        // as the window will show the collection's text.
        const HeldText text =
            HeldText::fromFileBytes(whole ? bytes : withoutCutSequence(bytes), codePage);
        QString name;
        switch (scanTopLevelName(escapesInTextForm(text.text(), text.form()), whole, &name)) {
        case NameScan::Found:
            return {utf8Repair(name, text.form()), {}};
        case NameScan::Absent:
            return {{}, QStringLiteral("no scene collection name")};
        case NameScan::NeedMore:
            if (bytes.size() >= kReadLimit)
                return {{}, QStringLiteral("no scene collection name near its start")};
            break;
        }
    }
}

} // namespace tessary
