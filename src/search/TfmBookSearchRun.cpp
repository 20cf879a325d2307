// The search run of the pane: the input checked, the scope collected, the engine run with
// the pane's status line, Esc panel and search-data notice, and the hits added to the
// tree as each module finishes; choosing a hit is handed to the main window.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>
#include "TBookSearchResultsModel.h"
#include "TfmBookSearch.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvRunInputFilter.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

namespace {

// Restores the cursor and the pane's look however the run ends.
class TRunState {
public:
    explicit TRunState(std::function<void(bool)> setBusy) : m_setBusy(std::move(setBusy))
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_setBusy(true);
    }
    ~TRunState()
    {
        m_setBusy(false);
        QApplication::restoreOverrideCursor();
    }

private:
    std::function<void(bool)> m_setBusy;
};

} // namespace

void TfmBookSearch::SetBusy(bool busy)
{
    m_running = busy;
    pnlESC->setVisible(busy);
    if (busy)
        // Laid out and painted now: the first module's statement keeps the loop waiting.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    else
        ShowOverlay(QString());
}

void TfmBookSearch::ShowOverlay(const QString& text)
{
    if (text.isEmpty()) {
        lblOverlay->hide();
        return;
    }
    lblOverlay->setText(text);
    lblOverlay->setGeometry(vt->rect());
    lblOverlay->show();
    lblOverlay->raise();
    // Painted now: the build that follows keeps the event loop waiting.
    lblOverlay->repaint();
}

void TfmBookSearch::AddResults(TBookSearchHits&& hits)
{
    Results.push_back(std::move(hits));
    if (!cmdExpandAll->isChecked())
        vt->collapseAll();
    ResultsModel->AppendLastResults();
    vt->expand(ResultsModel->index(int(Results.size()) - 1, 0));
}

void TfmBookSearch::cmdSearchClick()
{
    const QString input = GetInputText();
    if (input.trimmed().isEmpty() || m_running)
        return;
    const TBookSearchOptions options{SearchType, IgnoreCase, WholeWords, SearchSubjects, SearchContent};
    if (SearchType == TBookSearchOptions::RegularExpression) {
        const QString error = BookSearch::RegularExpressionError(input, IgnoreCase);
        if (!error.isEmpty()) {
            AppMessageBox(TranslateFormat("rc_booksearch_regex_error", {error}), MB_OK | MB_ICONWARNING, this);
            ActivateInput();
            return;
        }
    }
    Clear(false);
    Words = BookSearch::SearchWords(input, SearchType);
    TBookSearchRunResult result;
    {
        TRunState state([this](bool busy) { SetBusy(busy); });
        TBookSearchRunHooks hooks;
        hooks.Owner = this;
        hooks.ShowStatus = [this](const QString& text) {
            lblInfo->setText(text);
            lblInfo->repaint();
        };
        hooks.ShowOverlay = [this](const QString& text) { ShowOverlay(text); };
        hooks.EscPressed = [this] {
            // Input that came in while the module was searched is taken now: dropped, but
            // Esc is noted. The filter goes before any question is asked.
            TRunInputFilter filter(m_escPressed);
            qApp->installEventFilter(&filter);
            QApplication::processEvents();
            qApp->removeEventFilter(&filter);
            return std::exchange(m_escPressed, false);
        };
        hooks.AddResults = [this](TBookSearchHits&& hits) { AddResults(std::move(hits)); };
        result = BookSearch::RunScope(GetScopeModules(), Words, options, hooks);
    }
    if (result == TBookSearchRunResult::NoModules) {
        rvInput->setFocus(Qt::OtherFocusReason);
        popupSearchWhat->popup(cmdSearchWhat->mapToGlobal(QPoint(0, cmdSearchWhat->height())));
        return;
    }
    rvInput->selectAll();
    if (!Results.empty() && !ReadConfigBool("keep.focus.on.inputbox", "general", false)) {
        vt->setFocus(Qt::OtherFocusReason);
        vt->selectionModel()->setCurrentIndex(ResultsModel->index(0, 0), QItemSelectionModel::ClearAndSelect);
    }
}
