// Replaces whole JSON string values in a held collection text, leaving every
// other character of the text as it was loaded.
//
// The text is tokenised once: each string literal that stands as a value
// (not as a member name) is indexed by its value with the escapes resolved,
// so a path written with \\ or \u00e4 is found as the analysis reads it (in
// the JSON form of the text, see escapesInTextForm), and a value that merely
// contains the searched text is left alone. A literal
// with an escape that a JSON parser refuses is no value of the document and
// is never matched. Replacements only update the index; text() writes the
// changed literals back.
#pragma once

#include "core/TextEncoding.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace tessary {

class JsonStringRewriter
{
public:
    // text as it was read (readAs): values are indexed as the analysis reads
    // them from the same text.
    JsonStringRewriter(QString text, const TextForm &readAs);

    // True when some string value equals value.
    bool contains(const QString &value) const;

    // Gives every string value equal to oldValue the value newValue; returns
    // how many values changed (none when both are equal).
    int replace(const QString &oldValue, const QString &newValue);

    // The string value of the root object's member, when it has one (the
    // last, should the name stand twice).
    std::optional<QString> topLevelValue(const QString &member) const;

    // Gives the root object's member (each, should the name stand twice) the
    // value newValue and changes nothing else; false when it has no string
    // value of that name.
    bool setTopLevelValue(const QString &member, const QString &newValue);

    // From now on contains() and replace() see only the given literals (by
    // their order in the text, from 0): the values that are references, so
    // that another value spelled the same keeps its text.
    void limitTo(const QSet<int> &literals);

    // The text with each literal whose value is one of values given
    // mark(value, its index) instead; the rewriter itself is unchanged.
    QString textWithMarkedValues(const QSet<QString> &values,
                                 const std::function<QString(const QString &, int)> &mark) const;

    // Every distinct string value that starts with prefix, sorted.
    QStringList valuesStartingWith(const QString &prefix) const;

    // The text with each changed value written as a JSON string literal.
    QString text() const;

private:
    struct Literal
    {
        qsizetype start = 0;  // the opening quote
        qsizetype length = 0; // quotes included
        QString value;        // the current value
        bool changed = false;
    };

    void setValue(int index, const QString &newValue);

    QString m_text;
    QVector<Literal> m_literals;
    QHash<QString, QVector<int>> m_byValue;  // indices into m_literals
    QHash<QString, QVector<int>> m_topLevel; // the root object's members' string values
    std::optional<QSet<int>> m_limit;        // what limitTo() left to contains() and replace()
};

// value as a JSON string literal: quotes around it, '"', '\\' and control
// characters escaped, every other character as it is.
QString jsonStringLiteral(const QString &value);
// The same, appended to out: no string is made for it on the way.
void appendJsonStringLiteral(QString &out, QStringView value);

} // namespace tessary
