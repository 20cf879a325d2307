/*
 * Refills the global pattern list and writes names into the global book table, so a test that
 * parses typed references has to call the loader first. Books that it does not name keep whatever
 * the table held before.
 */
#pragma once
// A small English book-name pattern list and book names, as the language loader would
// set them, for tests of typed references.
#include <utility>
#include <vector>
#include "zvBookPatterns.h"
#include "zvConst.h"

namespace Fixture {

inline void LoadEnglishBooks()
{
    const std::vector<std::pair<const char*, int>> patterns = {
        {"genesis", 1}, {"gen", 1},   {"exodus", 2}, {"exo", 2},   {"psalms", 19}, {"psalm", 19},
        {"ps", 19},     {"jonah", 32}, {"malachi", 39}, {"matthew", 40}, {"mt", 40}, {"john", 43},
        {"1john", 62},  {"1 john", 62}, {"revelation", 66}, {"rev", 66}, {"-in", 0},
    };
    BookSearchPatterns.Clear();
    BookSearchPatterns.SetSorted(true);
    for (const auto& [p, book] : patterns)
        BookSearchPatterns.AddData(QString::fromLatin1(p), book);
    const std::vector<std::tuple<int, const char*, const char*>> names = {
        {1, "Genesis", "Gen"}, {2, "Exodus", "Exo"},  {19, "Psalms", "Ps"},   {32, "Jonah", "Jon"},
        {39, "Malachi", "Mal"}, {40, "Matthew", "Mt"}, {43, "John", "Jn"}, {62, "1 John", "1Jn"},
        {66, "Revelation", "Rev"},
    };
    // Slot 2 takes the short form, while Name and slots 1 and 3 take the full one: book 62 gets
    // "1Jn" in slot 2 and "1 John" in the others.
    for (const auto& [book, full, shortName] : names) {
        BookInfos[book].Name = full;
        BookInfos[book].Names[1].Name = full;
        BookInfos[book].Names[2].Name = shortName;
        BookInfos[book].Names[3].Name = full;
    }
}

} // namespace Fixture
