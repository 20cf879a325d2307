// The search run, the results tree and what a chosen hit hands to the main window.
#include <cmath>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include "RvReader.h"
#include "zvSafeFormat.h"
#include <QToolButton>
#include <QTreeView>
#include "TParsingHelper.h"
#include "TSearchResultsModel.h"
#include "TSearchVerseTexts.h"
#include "TfmBibleSearch.h"
#include "TfmBibleSearchPaint.h"
#include "TVolume.h"
#include "zvEncoding.h"
#include "zvFoldings.h"
#include "zvLanguage.h"
#include "zvMarkupFilters.h"
#include "zvMessageBox.h"
#include "zvSearchRegex.h"
#include "zvSearchScope.h"
#include "zvRunInputFilter.h"
#include "zvSettings.h"

namespace {

QString WithNumber(const QString& text, int n)
{
    return FormatText(text, {n});
}

// Lowers each hit position by the blanks the plain-text filter put in before it, so
// positions count characters of the text as the Bible pane shows it.
void RemoveInsertedBlanks(const std::vector<int>& blanks, TVsRef& ref)
{
    auto lower = [&](int32_t& p) {
        p -= int32_t(std::count_if(blanks.begin(), blanks.end(), [p](int b) { return b <= p; }));
    };
    std::for_each(ref.HitStarts.begin(), ref.HitStarts.end(), lower);
    std::for_each(ref.HitEnds.begin(), ref.HitEnds.end(), lower);
}

}  // namespace

void TfmBibleSearch::ClearResults()
{
    ResultsModel->Clear();  // no rows point into the results any more
    DropRenderedVerses();
    Results.clear();
    lblMatchCount->setText(WithNumber(Translate("rc_searchview_matches"), 0));
}

void TfmBibleSearch::SetBusy(bool busy)
{
    m_running = busy;
    rvInput->setVisible(!busy);
    cmdSearchWhat->setVisible(!busy);
    prg->setVisible(busy);
    lblResults->setVisible(busy);
    lblESC->setVisible(busy);
}

void TfmBibleSearch::cmdDetailedSearchClick(bool fromButton)
{
    rvInputChange();
    const QString query = GetInputText();
    if (query.isEmpty() || m_running)
        return;
    if (fromButton && (QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        if (OnNewWindow)
            OnNewWindow(this);
        return;
    }
    const TVolumes volumes = GetSearchVolumes();
    if (optRegEx->isChecked() && SearchRegex::LooksBoolean(query)) {
        optBoolean->setChecked(true);
        optBooleanClick();
        AppMessageBox(Translate("rc_searchview_switched_to_boolean"), MB_OK, this);
    }
    ClearResults();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LastSearch = SearchParams();
    LastSearch.RegexMode = optRegEx->isChecked();
    LastSearch.DefaultOr = optDefOR->isChecked();
    LastSearch.NearBreak = !chkBreakNEAR->isChecked() ? 0 : optBreakBKs->isChecked() ? 1 : 2;
    LastSearch.WholeWords = chkWholeWord->isChecked();
    LastSearch.IgnoreCase = chkIgnoreCase->isChecked();
    LastSearch.Volumes = volumes;
    LastSearch.Phrase = query;
    LastSearch.ViewSection = ViewSection;
    SearchHistory::AddToHistory(GetHistoryList(), LastSearch, txtSearchHistoryItems->value());

    m_escPressed = false;
    TRunInputFilter filter(m_escPressed);
    qApp->installEventFilter(&filter);
    m_runFilter = &filter;
    m_cancelled = false;
    SetBusy(true);
    // Bibles after the first have their texts made on other threads while the first is
    // searched; a Bible's own search takes over what is not made yet.
    PrepareSearchTexts(volumes, ParsingHelper);
    try {
        for (TVolume* volume : volumes) {
            SearchVolume(volume, LastSearch.RegexMode);
            if (m_cancelled || (LastSearch.RegexMode && !m_regex))
                break;
        }
    } catch (...) {
        qApp->removeEventFilter(&filter);
        m_runFilter = nullptr;
        SetBusy(false);
        QApplication::restoreOverrideCursor();
        throw;
    }
    qApp->removeEventFilter(&filter);
    m_runFilter = nullptr;
    SetBusy(false);
    m_regex.reset();
    m_texts.reset();
    FillResultsTree(false);
    // After a run the label counts what was found (in every searched Bible).
    int found = 0;
    for (const auto& r : Results)
        found += r->HitCount();
    lblMatchCount->setText(WithNumber(Translate("rc_searchview_matches"), found));
    // A query that cannot be searched says why, where the count would stand: "0 verses
    // match" would read as an answer.
    if (!QueryError.isEmpty() && found == 0)
        lblMatchCount->setText(QueryError);
    lblMatchCount->setToolTip(lblMatchCount->text());
    lblQueryError->setText(QueryError);
    lblQueryError->setVisible(!QueryError.isEmpty() && found == 0);
    if (!Results.empty() && tabs->currentIndex() != 0)
        tabs->setCurrentIndex(0);
    else if (tabs->currentIndex() == 1 && Results.empty() && QueryError.isEmpty())
        rvParsed->setPlainText(Translate("rc_searchview_noverses"));
    vt->setFocusPolicy(Results.empty() ? Qt::ClickFocus : Qt::StrongFocus);
    rvInput->selectAll();
    if (!Results.empty() && !GetConfig()->ReadBool("general", "keep.focus.on.inputbox", false) && vt->isVisible())
        vt->setFocus();
    else if (rvInput->isVisible())
        rvInput->setFocus();
    QApplication::restoreOverrideCursor();
}

void TfmBibleSearch::PrepareSearchTexts(const TVolumes& volumes, TOptionSwitches* options)
{
    std::vector<std::shared_ptr<TSearchTextCache::TPreparation>> preparations;
    for (TVolume* volume : volumes)
        if (volume && volume->Module)
            preparations.push_back(TSearchTextCache::Prepare(*volume, options));
    m_preparations = std::move(preparations);
}

void TfmBibleSearch::SearchVolume(TVolume* volume, bool regex)
{
    std::unique_ptr<TaaSearchParser> parser;
    if (!regex) {
        bool ok = false;
        parser = CreateParser(volume, ok);
        if (!parser || !parser->Root)
            return;
    }
    const TNearBreak nearBreak = TNearBreak(LastSearch.NearBreak);
    m_texts = std::make_unique<TSearchVerseTexts>(*volume, nearBreak, ParsingHelper);
    CurrentVolume = volume;
    if (regex) {
        m_regex = SearchRegex::Compile(LastSearch.Phrase, volume->IsUtf8(), LastSearch.IgnoreCase, volume->CodePage);
        if (!m_regex)
            return;  // the run stops here; earlier Bibles keep their results
    }
    auto results = std::make_unique<TSearchResults>(volume, std::move(parser));
    int total = 0;
    std::vector<uint8_t> flags;
    SearchScope::BuildRangeFlags(CurrentRanges(), volume, total, flags);
    prg->setTextVisible(prg->width() >= 31);  // a narrow bar has no room for its percentage
    prg->setValue(1);
    m_steps = m_visited = 0;
    m_lastUpdate = m_lastShown = 0;
    lblMatchCount->setText(Translate("rc_searchview_searching"));
    for (int v = 1; v <= MaxVerseIndex; ++v) {
        if (!flags[size_t(v)])
            continue;
        Progress(volume, total, results->HitCount());
        if (regex) {
            // A record is made for a hit only: most verses are none.
            TBSearchRec rec;
            if (EvaluateRegex(volume, v, rec))
                results->InsertHit(std::make_unique<TBSearchRec>(std::move(rec)));
        } else {
            int from = 0, to = 0;
            if (m_texts->EvaluateVerse(*results->Parser, v, from, to)) {
                auto rec = std::make_unique<TBSearchRec>();
                rec->FirstVerse = std::max(v + from, 1);
                rec->Extent = uint16_t(std::clamp(to - from, 0, 65535));
                results->InsertHit(std::move(rec));
            }
        }
        if (m_escPressed) {
            m_escPressed = false;
            if (ConfirmCancel()) {
                m_cancelled = true;
                break;
            }
        }
    }
    Results.push_back(std::move(results));
}

bool TfmBibleSearch::ConfirmCancel()
{
    // The question needs the keys and clicks that the run's filter swallows: the filter
    // waits while the question is up.
    if (m_runFilter)
        qApp->removeEventFilter(m_runFilter);
    const bool cancel =
        AppMessageBox(Translate("rc_booksearch_cancelsearch"), MB_YESNO | MB_ICONQUESTION, this) == IDYES;
    if (m_runFilter) {
        // Keys still queued from the box (the release of the key that answered it, a
        // repeated Esc) are dropped, not taken as a new Esc.
        qApp->installEventFilter(m_runFilter);
        QApplication::processEvents();
        m_escPressed = false;
    }
    return cancel;
}

bool TfmBibleSearch::EvaluateRegex(TVolume* volume, int verse, TBSearchRec& rec)
{
    TVsRef ref;
    ref.VerseIndex = int16_t(verse);
    ref.Volume = volume;
    if (!SearchRegex::MatchVerse(*m_regex, *m_texts, verse, LastSearch.IgnoreCase, ref))
        return false;
    rec.FirstVerse = verse;
    rec.WordRefs = {std::move(ref)};
    return true;
}

void TfmBibleSearch::Progress(TVolume* volume, int total, int hits)
{
    ++m_visited;
    if (qint64(m_steps) * total >= qint64(m_visited) * 100)
        return;
    ++m_steps;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - m_lastUpdate <= 10)
        return;
    m_lastUpdate = now;
    // Each change of the bar or the count repaints them, which costs about as much as
    // searching a Bible between two looks: they change a few times a second, while
    // input (Esc) is taken at every look.
    if (m_lastShown == 0 || now - m_lastShown >= 150) {
        m_lastShown = now;
        prg->setValue(std::min(100, m_steps));
        lblResults->setText(volume->ShortTitle + ": " + WithNumber(Translate("rc_searching_verses"), hits));
    }
    // Pending input is taken now; the run's filter drops all of it but notes Esc.
    QApplication::processEvents();
}

// ---- results tree ----

void TfmBibleSearch::FillResultsTree(bool clear)
{
    if (clear) {
        ClearResults();
        return;
    }
    vt->setUpdatesEnabled(false);
    // Rows are one line high unless they show verse text: the view then need not
    // measure each of thousands of rows.
    vt->setUniformRowHeights(!ShowText);
    ResultsModel->Rebuild();
    if (cmdExpandAll->isChecked())
        vt->expandAll();
    else if (ResultsModel->rowCount() == 1)
        vt->expand(ResultsModel->index(0, 0));
    vt->resizeColumnToContents(0);
    vt->setUpdatesEnabled(true);
}

void TfmBibleSearch::vtCurrentItemChanged(const QModelIndex& index)
{
    if (index.isValid() && chkAutoExpand->isChecked())
        vt->expand(index.siblingAtColumn(0));
    if (!index.isValid() || !OnSearchResultClick || m_running)
        return;
    const int hit = ResultsModel->HitOf(index);
    if (hit < 0)
        return;
    TSearchResults& results = *ResultsModel->ResultsOf(index);
    FireSearchResultClick({results.Volume}, results.Hits[size_t(hit)]->FirstVerse);
    if (vt->isVisible())
        vt->setFocus();
}

// ---- hit positions ----

void TfmBibleSearch::ComputeHitPositions(TSearchResults& results, int hitIndex)
{
    TBSearchRec& hit = *results.Hits[size_t(hitIndex)];
    TVolume* volume = results.Volume;
    auto plainText = [&](int verse, std::vector<int>& blanks) {
        QByteArray text;
        if (volume->IsUtf8())
            volume->GetVerseText(verse, nullptr, text, ParsingHelper, nullptr, vmSearchRules);
        else
            volume->GetRawVerseText(verse, text);
        Filters::ToPlainText(text, &blanks);
        return text;
    };
    if (!LastSearch.RegexMode) {
        if (!hit.WordRefs.empty())
            return;
        for (int i = 0; i <= hit.Extent && hit.FirstVerse + i <= MaxVerseIndex; ++i) {
            TVsRef ref;
            ref.VerseIndex = int16_t(hit.FirstVerse + i);
            ref.Volume = volume;
            std::vector<int> blanks;
            const QByteArray plain = plainText(ref.VerseIndex, blanks);
            if (volume->IsUtf8()) {
                if (results.Parser)
                    results.Parser->MarkHitsWide(Utf8ToWide(plain), ref);
                for (int& b : blanks)
                    b = Foldings::Utf8PosToWidePos(plain, b);
            } else if (results.Parser) {
                results.Parser->MarkHits(plain, ref);
            }
            RemoveInsertedBlanks(blanks, ref);
            hit.WordRefs.push_back(std::move(ref));
        }
        return;
    }
    if (hit.PositionsConverted || hit.WordRefs.empty())
        return;
    TVsRef& ref = hit.WordRefs.front();
    std::vector<int> blanks;
    const QByteArray plain = plainText(ref.VerseIndex, blanks);
    if (volume->IsUtf8()) {
        // Byte offsets in the searched (maybe folded) UTF-8 text become UTF-16 offsets in
        // the shown text.
        const QString original = Utf8ToWide(plain);
        const QByteArray searched =
            SearchRegex::SearchedText(plain, true, LastSearch.IgnoreCase, volume->CodePage);
        auto convert = [&](int32_t& p) {
            p = int32_t(QString::fromUtf8(searched.left(p)).size());
            if (LastSearch.IgnoreCase)
                p = Foldings::FoldedToOriginalPos(p + 1, original) - 1;
        };
        std::for_each(ref.HitStarts.begin(), ref.HitStarts.end(), convert);
        std::for_each(ref.HitEnds.begin(), ref.HitEnds.end(), convert);
        for (int& b : blanks)
            b = Foldings::Utf8PosToWidePos(plain, b);
    }
    RemoveInsertedBlanks(blanks, ref);
    hit.PositionsConverted = true;
}

void TfmBibleSearch::FireSearchResultClick(const TVolumes& volumes, int verseIndex)
{
    TVsRefArray refs;
    for (auto& results : Results) {
        const int hit = results->FindHit(verseIndex);
        if (hit < 0)
            continue;
        ComputeHitPositions(*results, hit);
        if (!results->Hits[size_t(hit)]->WordRefs.empty())
            refs.push_back(results->Hits[size_t(hit)]->WordRefs.front());
    }
    const QString setName = WhichBibles == wbSavedSet
                                ? GetConfig()->ReadString(PaneSection, "dsv.search.bibles.user.set.name", QString())
                                : QString();
    const bool held = QApplication::keyboardModifiers() & (Qt::AltModifier | Qt::ControlModifier);
    if (OnSearchResultClick)
        OnSearchResultClick(refs, volumes, !held && chkJumpToOrig->isChecked(), setName);
}
