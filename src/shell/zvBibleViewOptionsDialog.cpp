// The Bible view options dialog as a Bible pane opens it.
#include <QString>
#include "IBibleViewOptionsDialog.h"
#include "TfrmOptions.h"
#include "zvPaneServices.h"

namespace {

class TBibleViewOptionsDialog final : public IBibleViewOptionsDialog {
public:
    void Show(const QByteArray& section, TPage page, TVolume* shownBible) override
    {
        TfrmOptions::Execute(QString::fromLatin1(section), DialogPage(page), shownBible);
    }

private:
    static int DialogPage(TPage page)
    {
        switch (page) {
        case TPage::Dictionaries:
            return TfrmOptions::pgBibleDcts;
        case TPage::Commentaries:
            return TfrmOptions::pgBibleCmts;
        case TPage::General:
            break;
        }
        return TfrmOptions::PageCount;  // the page the dialog showed last
    }
};

} // namespace

std::unique_ptr<IBibleViewOptionsDialog> MakeBibleViewOptionsDialog()
{
    return std::make_unique<TBibleViewOptionsDialog>();
}
