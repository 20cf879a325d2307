#pragma once
// The search library's services (Locate's word matcher, the morphology matcher, the
// verse-text cache let go with its volume) provided for the current test while this
// lives, as the program provides them.
#include "TSearchLibraryServices.h"
#include "zvAppContext.h"

namespace SearchTest {
class TSearchLibrary {
public:
    TSearchLibraryServices Services;

private:
    TProvided<ILocateMatcher> m_locate{&Services};
    TProvided<IMorphTagMatcher> m_morph{&Services};
    TProvided<IVolumeObserver> m_volumes{&Services};
};
}
