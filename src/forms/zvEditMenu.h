#pragma once
// The program's own context menu for text boxes (line edits, plain and rich text editors,
// the editable part of combo and spin boxes). The toolkit's menu for them is in the
// toolkit's language only; this one takes the program's language. The rich-text reader
// and editor bring menus of their own and are left alone, as is any box whose owner set
// its own menu policy.
class QMenu;
class QObject;
class QWidget;

namespace EditMenu {

// Installs one application-wide filter that answers the text boxes' menu requests.
void Install();
// The text box a menu request on this object is for (the box itself or the viewport of
// a text editor); null when the toolkit's menu would not show there.
QWidget* EditorFor(QObject* watched);
// The menu for a text box, its entries enabled as the box allows; the caller owns it.
QMenu* Build(QWidget* editor);

} // namespace EditMenu
