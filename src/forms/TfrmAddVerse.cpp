/*
 * Runs the drop-down for picking one verse or range and leaves the result in Range and Chosen for
 * whoever opened it. The form is a single shared instance whose constructor is private, so it
 * comes from EnsureCreated(). The edit does the typing and listing and reports back through
 * callbacks: it asks for suggestions, then hands over a picked entry, a clicked verse or a
 * released key. A pick stores Range and Chosen first and closes last, because the owner reads both
 * when the popup closes.
 */
#include "TfrmAddVerse.h"
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "TVolume.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"

namespace {

TfrmAddVerse* g_instance = nullptr;

// Each channel is held to 0..255, since QColor turns invalid when given a value outside it: 250 +
// 30 gives 255, and 3 - 5 gives 0.
QColor Shifted(const QColor& c, int by)
{
    const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    return QColor(clamp(c.red() + by), clamp(c.green() + by), clamp(c.blue() + by));
}

} // namespace

TfrmAddVerse* TfrmAddVerse::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmAddVerse; });
}

TfrmAddVerse* TfrmAddVerse::Instance()
{
    return g_instance;
}

// Deleting a null pointer does nothing, so this may be called when no form was made. Resetting the
// pointer lets EnsureCreated() build a new one.
void TfrmAddVerse::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmAddVerse::TfrmAddVerse()
{
    setObjectName(QStringLiteral("frmAddVerse"));
    setWindowTitle(QStringLiteral("frmAddVerse"));
    // The user types the reference here: the keys, Escape too, belong to the drop-down.
    TakeFocus = true;
    lblVerse = FormUtils::MakeLabel(this, "lblVerse", QStringLiteral("Enter verse reference:"));
    lblTip = FormUtils::MakeLabel(this, "lblTip", QStringLiteral("(press escape to cancel)"));
    vse = new TVerseSelectEdit(this);
    vse->setObjectName(QStringLiteral("vse"));
    vse->setToolTip(QStringLiteral("Enter a verse reference (e.g. Jn 3:16) or a verse range (e.g. Jn 3:16-4:2). "
                                   "Select from the list the entry you want and press enter"));
    auto* top = new QHBoxLayout;
    top->addWidget(lblVerse);
    top->addStretch();
    top->addWidget(lblTip);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addLayout(top);
    layout->addWidget(vse);
    resize(320, 60);

    vse->OnPopulate = [this](TVerseSelectEdit*, const QString& text, TSuggestionList& items) {
        vsePopulate(text, items);
    };
    vse->OnSelectedItem = [this](TVerseSelectEdit*, const TSuggestionList& items, int index) {
        vseSelectedItem(items, index);
    };
    vse->OnVerseClick = [this](TVerseSelectEdit*, uint16_t b, uint16_t c, uint16_t v) { vseVerseClick(b, c, v); };
    vse->OnKeyUp = [this](TVerseSelectEdit*, int key, Qt::KeyboardModifiers) { vseKeyUp(key); };
    if (LangManager())
        LangManager()->AddForm(this);
}

void TfrmAddVerse::Popup(QWidget* owner)
{
    // Range keeps the value of the previous choice; only Chosen tells whether it counts for this
    // showing.
    Chosen = false;
    const QPoint at = QCursor::pos();
    TPopupForm::Popup(owner, at.x(), at.y(), width(), 60);
    vse->setFocus();
    vse->selectAll();
}

void TfrmAddVerse::showEvent(QShowEvent* e)
{
    TPopupForm::showEvent(e);
    Chosen = false;
}

void TfrmAddVerse::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor view = palette().color(QPalette::Window);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Shifted(view, -5));
    gradient.setColorAt(1, Shifted(view, 30));
    p.fillRect(rect(), gradient);
}

// The edit has a suggestion popup of its own, which must go when the drop-down goes.
void TfrmAddVerse::DoPopupClosed()
{
    TPopupForm::DoPopupClosed();
    vse->ClosePopup();
}

void TfrmAddVerse::vsePopulate(const QString& text, TSuggestionList& items)
{
    FormUtils::FillVerseSuggestions(text, Volume, items);
}

void TfrmAddVerse::vseSelectedItem(const TSuggestionList& items, int itemIndex)
{
    Chosen = true;
    Range = FormUtils::SuggestionRange(items, itemIndex, nullptr);
    ClosePopup();
}

void TfrmAddVerse::vseVerseClick(uint16_t book, uint16_t chapter, uint16_t verse)
{
    // A click gives a single verse, so it is widened to the range type that Range holds. The edit
    // then shows it as text with the cursor at its end.
    Range = BcvToBcvr(MakeBcv(book, chapter, verse));
    vse->SetTextEx(GlobalUtils::BcvrToDisplayText(Range, 3));
    vse->setCursorPosition(int(vse->text().size()));
    Chosen = true;
    ClosePopup();
}

// Escape closes without touching Chosen, which has been false since the form was shown, so the
// owner takes no verse.
void TfrmAddVerse::vseKeyUp(int key)
{
    if (key == Qt::Key_Escape)
        ClosePopup();
}
