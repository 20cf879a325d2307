// The manual choice of modules to search. The selection is kept as the tab layout named
// after the pane's settings section; the scope reads it from there.
#include "TfmBookSearch.h"

void TfmBookSearch::OpenLibraryPopup()
{
    ScopeKind = skManualSelection;
}
