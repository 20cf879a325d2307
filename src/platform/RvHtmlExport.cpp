#include "RvHtmlExport.h"
#include "RvLayout.h"

namespace RvHtmlExport {

QString FromDocument(RvDocument& doc)
{
    RvLayout layout;
    // Item identities (tags, checkpoints) are the program's own and stay out.
    layout.KeepItemProperties = false;
    layout.Build(doc, 96);
    return layout.Doc().toHtml();
}

} // namespace RvHtmlExport
