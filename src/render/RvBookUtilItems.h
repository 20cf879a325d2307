#pragma once
// The item fixes of the topic renderer, shared by its units: what freshly loaded topic
// items need before they are shown.
#include "RvDocument.h"

class TModule;

namespace RvBookUtil {

// Items loaded from RTF (from firstItem on, table cells included): writing direction,
// Greek and Hebrew colour, plain reference notations made links, "[vref]" texts and
// self links, tags in a code page made UTF-8, black links made blue.
void FixRtfItems(RvDocument& doc, RvPart& part, int firstItem, TModule* module, bool fixSelfLinks,
                 bool rightToLeftModule, bool noGreekHebrewColor);
// Items loaded from the native stream: writing direction and self links; every text
// style is Unicode afterwards.
void PostProcessRvfItems(RvDocument& doc, RvPart& part, int firstItem, TModule* module, bool fixSelfLinks);
// The right-to-left twin of a text style (the style itself when it already is one).
int GetRtlTextStyle(RvStyleSheet& sheet, int styleNo);
// Text styles used from firstItem on take the study font unless they already use one of
// the reader's fonts, the module keeps them, or they are fixed-pitch.
void ApplyReaderFonts(RvDocument& doc, RvPart& part, TModule* module, int firstItem);
// Warns once when the topic's text needs a script this system cannot show.
void CheckTopicScripts(RvPart& part);

} // namespace RvBookUtil
