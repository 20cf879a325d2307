// The print preview of a Bible pane's or a verse list's text, owned by the main window.
#include "IBiblePrintPreview.h"
#include "TMainReaderForm.h"
#include "zvAppContext.h"
#include "zvPaneServices.h"

namespace {

class TBiblePrintPreview final : public IBiblePrintPreview {
public:
    void PrintBibleText(TfmBibleView* pane) override
    {
        if (TMainReaderForm* main = FindService<TMainReaderForm>())
            main->PrintBibleText(pane);
    }
    void PrintVerseList(TfmVerseList* list) override
    {
        if (TMainReaderForm* main = FindService<TMainReaderForm>())
            main->PrintVerseList(list);
    }
};

} // namespace

std::unique_ptr<IBiblePrintPreview> MakeBiblePrintPreview()
{
    return std::make_unique<TBiblePrintPreview>();
}
