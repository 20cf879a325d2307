#pragma once
// A printed chapter is read on paper, where nothing can be clicked: what only serves
// moving about on screen is taken out of the copy that goes to the printer.
#include "RvDocument.h"

namespace RvBibleUtil {

// Removes from a copy of a Bible pane's text the chapter links beside the header's title,
// the previous / start / next chapter links of the footer and the commentary marks after
// the verses ("[MHCC]"), in tables too. The text, the header's title, verse numbers,
// footnotes and cross-references stay.
void DropNavigation(RvDocument& doc);

} // namespace RvBibleUtil
