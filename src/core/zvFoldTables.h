#pragma once
// The fold and word-character tables built into the program, for the code
// pages of most older Bible files (874 and 1250..1258).
#include <cstdint>
#include "zvFoldings.h"

namespace FoldTables {
// Built-in fold table of the code page, nullptr when it has none.
const TAnsiFoldTable* BuiltInFoldTable(uint16_t codePage);
// Built-in word-character table of the code page, nullptr when it has none.
const TWordCharTable* BuiltInWordCharTable(uint16_t codePage);
// The word-character table of 1252, which serves every code page without its own.
const TWordCharTable& DefaultWordCharTable();
} // namespace FoldTables
