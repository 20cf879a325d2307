// The book search panes of the main window: what the pane manager does with one, the
// panes' questions about the active study pane, a chosen hit shown in a study pane with
// its words marked, cloning, and the "Search Books" command.
#include <QGuiApplication>
#include "RvEditor.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "TfmBookSearch.h"
#include "TfmBookView.h"
#include "zvLanguage.h"
#include "zvPaneFamilies.h"
#include "zvSystem.h"
#include "zvSettings.h"

namespace {

QString Section(const QString& name)
{
    return QStringLiteral("tlbx.") + name;
}

// Gives null for another kind of pane. The recipe's functions use the result unchecked, so they
// must be handed only panes of this family.
TfmBookSearch* AsBookSearch(QWidget* pane)
{
    return qobject_cast<TfmBookSearch*>(pane);
}

// What a study pane marks of a hit: the words of a word search. A regular expression is
// no word to look for in the shown text.
TTopicSearchWords MarkedWords(const TSearchParams& params)
{
    TTopicSearchWords words;
    if (params.SearchType != TBookSearchOptions::RegularExpression)
        words.Words = params.Words;
    // These two are filled for a regular expression too; only the word list stays empty then.
    words.WholeWords = params.WholeWords;
    words.IgnoreCase = params.IgnoreCase;
    return words;
}

} // namespace

// Create needs the window and captures it; the other functions work on the pane they are given and
// hold no state.
TPaneRecipe TMainReaderForm::BookSearchRecipe()
{
    TPaneRecipe r;
    r.Create = [this](TTbxDockablePanelEx* panel, int n) -> QWidget* { return CreateBookSearchPane(panel, n); };
    r.LoadSettings = [](QWidget* pane, TTntMemIniFile& ini, const QString& section) {
        AsBookSearch(pane)->LoadSettings(ini, section);
    };
    r.SaveSettings = [](QWidget* pane, TTntMemIniFile& ini, const QString& section) {
        AsBookSearch(pane)->SaveSettings(ini, section);
    };
    r.Notify = [](QWidget* pane, const TPaneNotice& notice) {
        // Other notices are ignored, since only the texts of the pane depend on the language here.
        if (notice.What == TPaneNotice::LanguageChanged)
            AsBookSearch(pane)->RefreshTexts();
    };
    return r;
}

// The callbacks look up the active study pane each time they are called and store nothing, so the
// search pane follows the user from one study pane to another.
TfmBookSearch* TMainReaderForm::CreateBookSearchPane(TTbxDockablePanelEx* panel, int n)
{
    auto* pane = new TfmBookSearch(panel);
    // The pane keeps its manual selection of modules under its own section.
    pane->SectionName = Section(BookSearchPaneFamily().FrameName(n));
    pane->OnGetCurrentModule = [this](TModulePtr& module) {
        TfmBookView* study = GetActiveStudyPane();
        // A null module tells the pane that no study pane is active; the list below is empty in
        // the same case.
        module = study ? study->Module : nullptr;
    };
    pane->OnGetStudyViewModules = [this](TModules& modules) {
        TfmBookView* study = GetActiveStudyPane();
        modules = study ? study->GetTabModules() : TModules();
    };
    pane->OnTopicSelect = [this](QObject* sender, const TModulePtr& module, const TSearchParams* params,
                                 const QString& text, int32_t topicId) {
        // Tested before params is dereferenced. A selection without a hit is still routed, with
        // null pointers and topic 0.
        if (!module || !params) {
            RouteBookTopic(sender, nullptr, nullptr, QByteArray(), 0);
            return;
        }
        const TTopicSearchWords words = MarkedWords(*params);
        // The words are a local of this handler, so the pointer is good only during the call.
        RouteBookTopic(sender, module, &words, text.toUtf8(), topicId);
    };
    pane->OnNewWindow = [this](QObject* sender) {
        if (auto* source = qobject_cast<TfmBookSearch*>(sender))
            CloneBookSearchPane(source);
    };
    pane->OnCloseView = [this](QObject* sender) {
        if (auto* source = qobject_cast<TfmBookSearch*>(sender))
            ClosePane(source);
    };
    pane->OnGetStudyView = [this]() -> RvReader* {
        // Unlike the questions above, this one opens a study pane when there is none, then asks
        // again; the result can still be null.
        if (!GetActiveStudyPane())
            NewBookPane();
        TfmBookView* study = GetActiveStudyPane();
        return study ? study->reader : nullptr;
    };
    return pane;
}

TfmBookSearch* TMainReaderForm::GetActiveBookSearchPane() const
{
    return m_panes.ActiveOf<TfmBookSearch>(BookSearchPaneFamily());
}

void TMainReaderForm::CloneBookSearchPane(TfmBookSearch* source)
{
    TTntMemIniFileEx* ini = GetConfig();
    // Made before the config is tested, so without a config the new pane opens but takes over
    // nothing.
    QWidget* pane = NewPane(BookSearchPaneFamily(), QString(), true);
    if (!ini || !pane)
        return;
    // The source's live state is written first, because the file may hold older values. The
    // section is then copied under the new pane's name and loaded from there.
    source->SaveSettings(*ini, Section(source->objectName()));
    GlobalUtils::CopyIniSection(ini, Section(source->objectName()), Section(pane->objectName()));
    AsBookSearch(pane)->LoadSettings(*ini, Section(pane->objectName()));
}

void TMainReaderForm::BookPaneSearch(const QString& text)
{
    if (m_panes.IsEmpty(BookSearchPaneFamily())) {
        actNewBookSearchView->trigger();
        // Lets events queued while the pane opened run before the active pane is asked for. Other
        // handlers may run here too, so the pane is looked up only afterwards.
        QCoreApplication::processEvents();
    }
    RestoreMaximizedPane();
    if (TfmBookSearch* pane = GetActiveBookSearchPane())
        pane->SearchFor(text);
}

void TMainReaderForm::BookSearchCommand()
{
    // Reads the keys as they are held at this moment. Ctrl asks for a further pane even when one
    // is active.
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    if (TfmBookSearch* pane = GetActiveBookSearchPane(); !ctrl && pane)
        pane->ActivateInput();
    else
        actNewBookSearchView->trigger();
}
