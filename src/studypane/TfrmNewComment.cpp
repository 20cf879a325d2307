/*
 * Runs a dialog that turns a typed verse reference into a verse range, kept in one shared
 * instance. Text typed in the edit goes out through its OnPopulate callback to fill a suggestion
 * list, and a picked suggestion comes back through OnSelectedItem, which stores the range and
 * enables OK. An event filter on the controls handles Escape and Enter for the whole form. Each
 * show wipes the previous answer, so a caller sets the initial text before showing and reads the
 * range after acceptance.
 */
#include "TfrmNewComment.h"
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include "RvBibleUtilView.h"
#include "RvReader.h"
#include "TLangManager.h"
#include "WindowPositions.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"
#include "zvTopicDialogs.h"

namespace {

TfrmNewComment* g_instance = nullptr;

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The constructor is private, so the object is made by a lambda inside this member, which has
// access to it.
TfrmNewComment* TfrmNewComment::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmNewComment; });
}

// Resetting the pointer lets a later EnsureCreated() start from null. Pointers that callers kept
// from before are dangling after this call.
void TfrmNewComment::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmNewComment::TfrmNewComment()
{
    setObjectName(QStringLiteral("frmNewComment"));
    setWindowTitle(QStringLiteral("Select verse reference for comment"));
    setModal(true);
    lblVRef = FormUtils::MakeLabel(this, "lblVRef", QStringLiteral("Verse reference:"));
    txtRef = new TVerseSelectEdit(this);
    txtRef->setObjectName(QStringLiteral("txtRef"));
    txtRef->setMinimumWidth(260);
    // Only typed references: the verse picker would choose a verse without a range.
    if (QAction* button = txtRef->DropDownButton())
        button->setVisible(false);
    lblHelp = FormUtils::MakeLabel(this, "lblHelp", QStringLiteral("(type a verse ref and press ENTER to verify)"));
    lblRef = FormUtils::MakeLabel(this, "lblRef", QStringLiteral("[Continue with verse?]"), true, true);
    // The tip's HTML lives in a label the user never sees, so that the language file
    // translates it like any caption; the tip view shows it formatted.
    lblTIP = FormUtils::MakeLabel(this, "lblTIP",
                                  QStringLiteral("<p><b>Tip:</b> a reference may name a single verse "
                                                 "(<i>Jn 3:16</i>), a range of verses (<i>Rom 8:28-31</i>), a "
                                                 "whole chapter (<i>Ps 23</i>) or a whole book (<i>Jude</i>).</p>"));
    lblTIP->setTextFormat(Qt::PlainText);
    lblTIP->hide();
    reader = new RvReader(this);
    reader->setObjectName(QStringLiteral("reader"));
    reader->setFrameShape(QFrame::NoFrame);
    reader->setFocusPolicy(Qt::NoFocus);
    reader->setReadOnly(true);
    reader->setFixedHeight(72);
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* top = new QHBoxLayout;
    top->addWidget(lblVRef);
    top->addWidget(txtRef, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    // The dialog follows the size its layout asks for, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(lblHelp);
    layout->addWidget(lblRef);
    layout->addWidget(reader);
    layout->addLayout(buttons);

    // Both callbacks capture this; the edit is a child of the dialog, so it doesn't outlive what
    // they point to.
    txtRef->OnPopulate = [this](TVerseSelectEdit* sender, const QString& text, TSuggestionList& items) {
        txtRefPopulate(sender, text, items);
    };
    txtRef->OnSelectedItem = [this](TVerseSelectEdit* sender, const TSuggestionList& items, int index) {
        txtRefSelectedItem(sender, items, index);
    };
    for (QWidget* w : {static_cast<QWidget*>(txtRef), static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdCancel)})
        w->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    GlobalUtils::ScaleForDpi(this);
    if (LangManager())
        LangManager()->AddForm(this);
    InitialText.clear();
    // Called directly so that the tip is filled even when there is no language manager, and after
    // AddForm() so that it reads the text lblTIP holds by then.
    polTrAfterTranslate();
}

// Can run again at any time: the view is emptied first, so the tip replaces the old one instead of
// following it. Fonts and colour are set before Format(), so that the layout is computed with
// them.
void TfrmNewComment::polTrAfterTranslate()
{
    reader->Clear();
    auto view = TRvViewOf<RvReader>(*reader);
    RvBibleUtil::AddHtml(view, lblTIP->text().toUtf8());
    RvStyleSheet& sheet = reader->Style();
    for (RvTextStyle& style : sheet.TextStyles) {
        style.fontName = font().family();
        style.unicode = true;
    }
    reader->SetColor(RvSysBtnFace);
    reader->Format();
}

void TfrmNewComment::txtRefPopulate(TVerseSelectEdit*, const QString& text, TSuggestionList& items)
{
    FormUtils::FillVerseSuggestions(text, nullptr, items);
}

// A range whose First is 0 counts as no choice: the earlier range, the confirmation text and the
// state of OK all stay as they were.
void TfrmNewComment::txtRefSelectedItem(TVerseSelectEdit*, const TSuggestionList& items, int index)
{
    const TBCVR range = FormUtils::SuggestionRange(items, index, nullptr);
    if (range.First == 0)
        return;
    ChosenRange = range;
    lblRef->setText(TranslateFormat("rc_newcmt_addconfirm", {GlobalUtils::BcvrToDisplayText(range, 1)}));
    cmdOK->setEnabled(true);
}

void TfrmNewComment::cmdOKClick()
{
    accept();
}

// Returns true when the key was used up. The popup test must come first, or Escape would close the
// dialog instead of reaching the open list. While OK is off, Enter returns false and goes on to
// the control, which lets the edit act on a typed reference.
bool TfrmNewComment::FormKeyDown(int key)
{
    // The drop-down's keys are the edit's: Enter there picks a suggestion.
    if (txtRef->GetPopupVisible())
        return false;
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (IsEnterKey(key) && cmdOK->isEnabled()) {
        cmdOKClick();
        return true;
    }
    return false;
}

// Returning true keeps the key from the watched control; the type test comes before the cast
// because other events pass through here too.
bool TfrmNewComment::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return QDialog::eventFilter(watched, e);
}

// Selecting the initial text lets the first typed character replace it. ChosenRange is cleared
// here but not on Cancel, so after a rejected dialog it may still hold a picked range: read it
// only when the result is Accepted. The focus is set after the base handler so that the edit ends
// up with it.
void TfrmNewComment::showEvent(QShowEvent* e)
{
    cmdOK->setEnabled(false);
    lblRef->clear();
    txtRef->SetTextEx(InitialText);
    if (!InitialText.isEmpty())
        txtRef->selectAll();
    InitialText.clear();
    ClearBcvr(ChosenRange);
    TopicDialogs::CentreOnMainForm(this);
    QDialog::showEvent(e);
    txtRef->setFocus();
}

// Runs on OK and Cancel alike, so the suggestion list can't stay open after its dialog has gone.
void TfrmNewComment::hideEvent(QHideEvent* e)
{
    txtRef->ClosePopup();
    QDialog::hideEvent(e);
}
