// A yardstick for the open of a large collection: a whole process that
// reads the file with simdjson, parses it and walks every entry of
// "sources" and "transitions" with every member of their settings (a
// scene's items included), then prints what it counted. What the analysis
// must at least do, done by the fastest JSON reader at hand.
#include <cstdio>
#include <simdjson.h>

namespace {

std::size_t walk(simdjson::dom::element value)
{
    std::size_t count = 1;
    simdjson::dom::object object;
    simdjson::dom::array array;
    std::string_view text;
    if (value.get(object) == simdjson::SUCCESS) {
        for (const simdjson::dom::key_value_pair field : object)
            count += walk(field.value);
    } else if (value.get(array) == simdjson::SUCCESS) {
        for (const simdjson::dom::element element : array)
            count += walk(element);
    } else if (value.get(text) == simdjson::SUCCESS) {
        count += !text.empty();
    }
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: json_walk_simdjson FILE\n");
        return 2;
    }
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.load(argv[1]).get(root) != simdjson::SUCCESS) {
        std::fprintf(stderr, "not valid JSON\n");
        return 2;
    }
    std::size_t values = 0;
    for (const char *list : {"sources", "transitions"}) {
        simdjson::dom::array entries;
        if (root[list].get(entries) != simdjson::SUCCESS)
            continue;
        for (const simdjson::dom::element entry : entries) {
            std::string_view id;
            std::string_view name;
            if (entry["id"].get(id) == simdjson::SUCCESS &&
                entry["name"].get(name) == simdjson::SUCCESS)
                values += id.size() + name.size() > 0;
            simdjson::dom::element settings;
            if (entry["settings"].get(settings) == simdjson::SUCCESS)
                values += walk(settings);
        }
    }
    std::printf("%zu values\n", values);
    return 0;
}
