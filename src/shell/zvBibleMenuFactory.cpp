// The book, chapter and verse menu behind the drop-down button of every verse edit.
#include "IBibleMenuFactory.h"
#include "TBibleMenu.h"
#include "TVerseSelectEdit.h"
#include "zvPaneServices.h"

namespace {

class TBibleMenuFactory final : public IBibleMenuFactory {
public:
    QWidget* CreateBibleMenu(TVerseSelectEdit* edit) override
    {
        auto* menu = new TBibleMenu(edit);
        menu->OnVerseClick = [edit](TBibleMenu*, int16_t bi, int16_t ci, int16_t vi) {
            edit->VerseClicked(uint16_t(bi), uint16_t(ci), uint16_t(vi));
        };
        return menu;
    }
};

} // namespace

std::unique_ptr<IBibleMenuFactory> MakeBibleMenuFactory()
{
    return std::make_unique<TBibleMenuFactory>();
}
