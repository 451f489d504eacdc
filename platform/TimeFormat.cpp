/*
 * Finds the time separator by cutting a strftime format into conversions and runs of literal text,
 * then looking for an hour, a literal and a minute in a row. Composite conversions are expanded
 * during the split, so the search sees only simple ones.
 */
#include "platform/TimeFormat.h"

#include <cstring>
#include <vector>

namespace platform::detail {

namespace {

struct Piece
{
    char conversion = 0; // 0: literal text
    std::string text;
};

void appendLiteral(std::vector<Piece> &pieces, std::string_view text)
{
    // Neighbouring literals merge into one piece, so "%H : %M" becomes H, " : ", M and the search
    // needs to look at just three pieces.
    if (pieces.empty() || pieces.back().conversion != 0)
        pieces.push_back(Piece{});
    pieces.back().text.append(text);
}

void split(std::string_view format, std::vector<Piece> &pieces)
{
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            appendLiteral(pieces, format.substr(i, 1));
            ++i;
            continue;
        }
        // %[flags][width][E|O]conversion, as glibc and BSD accept them.
        std::size_t j = i + 1;
        while (j < format.size() && std::strchr("_-0^#+", format[j]))
            ++j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            ++j;
        if (j < format.size() && (format[j] == 'E' || format[j] == 'O'))
            ++j;
        // An unfinished conversion at the end of the format is dropped.
        if (j >= format.size())
            break;
        const char conversion = format[j];
        i = j + 1;
        switch (conversion) {
        case '%':
            appendLiteral(pieces, "%");
            break;
        case 'n':
            appendLiteral(pieces, "\n");
            break;
        case 't':
            appendLiteral(pieces, "\t");
            break;
        case 'T':
            // The expansion contains no composite conversion itself, so the recursion goes one
            // level deep.
            split("%H:%M:%S", pieces);
            break;
        case 'R':
            split("%H:%M", pieces);
            break;
        case 'r':
            split("%I:%M:%S %p", pieces);
            break;
        default:
            // Flags, width and modifier are left out: "%-H" and "%OH" both become H.
            pieces.push_back(Piece{conversion, {}});
            break;
        }
    }
}

bool isHour(char conversion)
{
    return conversion == 'H' || conversion == 'I' || conversion == 'k' || conversion == 'l';
}

} // namespace

std::string timeSeparatorFromFormat(std::string_view format)
{
    std::vector<Piece> pieces;
    split(format, pieces);
    // Written as i + 2 because size() - 2 would wrap around for fewer than two pieces. "%I.%M %p"
    // gives ".", while "%H%M" has no literal between and falls back to ":".
    for (std::size_t i = 0; i + 2 < pieces.size(); ++i) {
        if (isHour(pieces[i].conversion) && pieces[i + 1].conversion == 0 &&
            pieces[i + 2].conversion == 'M' && !pieces[i + 1].text.empty())
            return pieces[i + 1].text;
    }
    return ":";
}

} // namespace platform::detail
