/*
 * Holds the converter's hook objects; each starts empty, and calling an empty one throws
 * std::bad_function_call.
 */
#include "TParsingHelperHooks.h"

namespace RenderHooks {
std::function<bool(const QString&, const QString&, bool, bool)> MorphTagMatches;
std::function<QString(TModule*, const QString&)> GetOriginalWord;
std::function<std::unique_ptr<TFootnoteDictionary>()> CreateFootnoteDictionary;
}
