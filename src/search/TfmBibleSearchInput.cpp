// The pane's input and parsed-expression box, operator buttons, pages, settings and
// history menu.
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include "zvSafeFormat.h"
#include "RvReader.h"
#include <QToolButton>
#include <QTreeView>
#include "TParsingHelper.h"
#include "TfmBibleSearch.h"
#include "TSearchResultsModel.h"
#include "TVolumeManager.h"
#include "TSearchVerseTexts.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvPcre.h"
#include "zvStrings.h"
#include "zvSearchScope.h"
#include "zvRtfColor.h"
#include "zvSettings.h"

using namespace SearchScope;

namespace {
// Tries the Bible's own font, then the configured general font, then a fixed name, so the result
// is usable even with a null volume or before there is a configuration.
QString PreferredFont(TVolume* v)
{
    const QString font = v ? v->GetPreferredFont() : QString();
    if (!font.isEmpty())
        return font;
    return GetConfig() ? GetConfig()->ReadString("general", "font.name", "MS Sans Serif") : QString("MS Sans Serif");
}

// The fallback covers empty text and anything that is not wholly a number, such as "3x". The value
// is not checked against a range, so "-5" comes back as -5.
int WholeNumber(const QLineEdit* e, int fallback)
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? n : fallback;
}
}  // namespace

// Read the query through this method rather than from the field: the hint is ordinary text in the
// field, and here it counts as empty.
QString TfmBibleSearch::GetInputText() const
{
    QString text = rvInput->text();
    // Line breaks and zero-width spaces can arrive with pasted text. They are dropped before the
    // comparison with the hint as well as for the search.
    text.remove(u'\r').remove(u'\n').remove(QChar(0x200B));
    return text == HintText ? QString() : text;
}

void TfmBibleSearch::SetInputText(const QString& text)
{
    rvInput->setText(text);
}

// Returns null with success false in two cases: without a volume, where error is left untouched,
// and on a parse exception, where error receives the message. A caller therefore cannot rely on
// the error text alone to tell whether it got a parser. The callbacks capture the pane, so the
// parser must not outlive it.
std::unique_ptr<TaaSearchParser> TfmBibleSearch::CreateParser(TVolume* volume, bool& success, QString* error)
{
    success = false;
    if (!volume)
        return nullptr;
    try {
        // The options are read from the controls at this moment, so later changes need a new
        // parser. Unreadable distances fall back to 30 words and 3 verses, and the default
        // operator is passed as 2 for OR and 1 for AND.
        auto parser = std::make_unique<TaaSearchParser>(
            GetInputText(), optNearDefVerses->isChecked(), WholeNumber(txtNearWRange, 30),
            WholeNumber(txtNearRange, 3), optDefOR->isChecked() ? 2 : 1, chkIgnoreCase->isChecked(),
            chkWholeWord->isChecked(), volume->CodePage,
            [this](int v, int o, QString& t, bool& out, bool tagged) {
                // m_texts is looked up at each call, not when the parser is made. While there are
                // no texts, the out flag is set and the text is left as it was.
                if (m_texts)
                    m_texts->GetNearTextW(v, o, t, out, tagged);
                else
                    out = true;
            },
            [this](int v, int o, QByteArray& t, bool& out, bool tagged) {
                // The byte-string counterpart of the callback above, with the same rule when there
                // are no texts.
                if (m_texts)
                    m_texts->GetNearText(v, o, t, out, tagged);
                else
                    out = true;
            },
            volume->IsUtf8());
        // Reached only if the constructor did not throw.
        success = true;
        return parser;
    } catch (const BooleanSearchParseException& e) {
        if (error)
            *error = e.Message();
        return nullptr;
    }
}

bool TfmBibleSearch::event(QEvent* e)
{
    if (e->type() == ZvMessages::WM_AUTOSIZE_SEARCH_INPUT) {
        AutoSizeInput();
        return true;
    }
    if (e->type() == QEvent::Paint && !m_preparedAfterPaint) {
        // The first search should not wait for the Bible's searchable texts: they are
        // made once the window is up, without holding up the start.
        m_preparedAfterPaint = true;
        // The zero timer lets the paint finish first. The active Bible is asked for inside the
        // timer, and nothing is started if some preparation already exists by then.
        QTimer::singleShot(0, this, [this] {
            const TActiveView view = AskActiveView();
            if (view.Volume && m_preparations.empty())
                PrepareSearchTexts({view.Volume}, view.Helper);
        });
    }
    return QWidget::event(e);
}

// Runs from the event that rvInputChange posts. It chooses a point size for the present text and
// font family, then fixes the field's height to match.
void TfmBibleSearch::AutoSizeInput()
{
    // Fonts that show every script the input may hold at the ordinary size.
    static const QStringList ordinaryFonts = {
        "tahoma",  "arial",    "verdana",      "segoe ui",      "trebuchet",      "ms sans", "ms serif",
        "times new roman", "linotype", "calibri", "courier", "georgia", "comic sans ms", "lucida console",
        "cambria", "candara", "consolas", "constantia", "corbel"};
    const QString text = GetInputText();
    QFont font = rvInput->font();
    // Each run starts again from 10 points, so an earlier enlargement does not carry over; an
    // empty field keeps its size.
    if (!text.isEmpty())
        font.setPointSize(10);
    const bool special = GlobalUtils::HasComplexScript(text) || GlobalUtils::HasGreek(text) ||
                         GlobalUtils::HasCjk(text) || GlobalUtils::HasHebrew(text);
    // Sizing is on by the user's choice, or by itself when the text has a special script and the
    // font family is not in the list above. The whole family name is compared, without regard to
    // case.
    const bool sizing = chkAutoSizeFont->isChecked() ||
                        (special && !ordinaryFonts.contains(font.family(), Qt::CaseInsensitive));
    if (sizing && !text.isEmpty()) {
        // Tries sizes from 10 upwards until the text is more than 30 pixels high or the size
        // reaches 30.
        int size = 10;
        for (;;) {
            QFont probe = font;
            probe.setPointSize(size);
            if (size >= 30 || QFontMetrics(probe).boundingRect(text).height() > 30)
                break;
            ++size;
        }
        // If 19 is the first size to pass 30 pixels, 19 is used. Reaching 30 means that no fitting
        // size was found, and the field goes back to 10.
        font.setPointSize(size >= 30 ? 10 : size);
    }
    rvInput->setFont(font);
    const int spaceBefore = sizing ? 0 : 2;
    // With a font height of 16 the field becomes 16 + 2 + 2 + 6 = 26 pixels, or 24 while sizing is
    // on.
    rvInput->setFixedHeight(QFontMetrics(font).height() + spaceBefore + 2 + 6);
    rvInput->setCursorPosition(rvInput->cursorPosition());
}

// Brings the parsed box in line with the input, the mode and the chosen Bibles. Other methods also
// call it when one of these changes without any typing.
void TfmBibleSearch::rvInputChange()
{
    const QString text = GetInputText();
    // Posted, not called, so that sizing happens after this method has set the font family further
    // down and measures with the right font.
    QCoreApplication::postEvent(this, new QEvent(ZvMessages::WM_AUTOSIZE_SEARCH_INPUT));
    const bool always = chkShowParsedBox->isChecked() && chkShowParsedBoxAlways->isChecked();
    QueryError.clear();
    lblQueryError->hide();
    // An empty input normally hides the box and ends here. If the box is to be shown always, the
    // method goes on and displays the prefix with the Bibles and range.
    if (text.isEmpty()) {
        rvParsed->clear();
        rvParsed->setProperty("errorTint", false);
        if (!always) {
            UpdateParsedBoxVisibility(false);
            return;
        }
    }
    // May be null; PreferredFont and CreateParser both cope with that.
    TVolume* volume = GetSearchVolume(false);
    // The description is RTF source: names and titles are escaped as they go in.
    QString bibles = GlobalUtils::EscapeRtfW(WhichBibles == wbAll ? QString("All Bibles") : GetSearchVolumesDescription());
    // A saved set puts its own name in bold before the list of its Bibles.
    if (WhichBibles == wbSavedSet)
        bibles = "{\\b " +
                 GlobalUtils::EscapeRtfW(GetConfig()->ReadString(PaneSection, "dsv.search.bibles.user.set.name", QString())) +
                 "}: " + bibles;
    const QString range = cmbRange->currentText().trimmed();
    if (!range.isEmpty())
        bibles += "{\\cf0\\fs16  [" + GlobalUtils::EscapeRtfW(range) + "]}";
    const QString prefix = TranslateFormat("rc_searchview_parsed_expr_prefix", {bibles}) + "\\par ";
    const QString font = PreferredFont(volume);
    // The box shows what will be searched, or why nothing can be: never the parse of an
    // earlier, different text.
    QString error;
    if (optBoolean->isChecked()) {
        bool ok = false;
        auto parser = CreateParser(volume, ok, &error);
        // Quotes or brackets around nothing parse, but leave nothing to look for.
        if (parser && !parser->Root && !text.trimmed().isEmpty())
            error = Translate("rc_searchview_query_nowords");
        if (parser && error.isEmpty()) {
            QByteArray rtf;
            // The prefix is already RTF source and is only converted to RTF characters here.
            // Escaping it now would show its control words as text.
            parser->QueryToRtf(GlobalUtils::WideToRtf(prefix), font, rtf, rvInput->height() > 25, QByteArray());
            ShowParsedRtf(rtf);
        } else {
            rvParsed->Clear();  // no Bible to parse for
        }
    } else {
        QString escaped = text;
        // The backslash has to be replaced first, or the ones added before the braces would be
        // doubled. A pattern a{2} becomes a\{2\}.
        escaped.replace("\\", "\\\\").replace("{", "\\{").replace("}", "\\}");
        // The compiled pattern is thrown away; the call is made for its error message.
        if (!text.isEmpty())
            TPcre::Compile(text.toUtf8(), PcreOpt::Utf8, &error);
        if (error.isEmpty())
            ShowParsedRtf(BuildRegexRtf(prefix, escaped, font));
    }
    // Nothing typed yet is not a mistake, whatever the parser said about it.
    if (text.isEmpty())
        error.clear();
    if (!error.isEmpty())
        ShowQueryError(error);
    rvParsed->setProperty("errorTint", !error.isEmpty());
    // An empty style sheet takes the tint off again once the query is good.
    rvParsed->setStyleSheet(!error.isEmpty() ? "background-color: rgb(255, 249, 249);" : QString());
    // Just the family is changed; the size is left to AutoSizeInput.
    QFont f = rvInput->font();
    f.setFamily(font);
    rvInput->setFont(f);
    UpdateParsedBoxVisibility(!text.isEmpty());
}

// Both prefix and pattern must come in with backslashes and braces already escaped, since they are
// placed in the RTF as they are. Font 0 shows the prefix and font 1, the Bible's font, shows the
// pattern, centred and bold. RTF counts sizes in half points, so fs18 is 9 points.
QByteArray TfmBibleSearch::BuildRegexRtf(const QString& prefix, const QString& pattern, const QString& fontName)
{
    return "{\\rtf1\\ansi\\ansicpg0\\deff0\\deflang0{\\fonttbl{\\f0\\fcharset0 MS Sans Serif;}{\\f1\\fcharset0 " +
           GlobalUtils::WideToRtf(fontName) + ";}}{\\colortbl ;\\red255\\green0\\blue0}\\uc1\\f0\\fs18{" +
           GlobalUtils::WideToRtf(prefix) + "\\f1\\fs18\\qc\\b " + GlobalUtils::WideToRtf(pattern) + "}}";
}

void TfmBibleSearch::ShowQueryError(const QString& message)
{
    // The parser names itself in its messages; the user needs only what is wrong.
    QString what = message;
    // Regular expression errors do not start with this name and pass through unchanged.
    if (what.startsWith("TaaSearchParser: "))
        what = what.mid(int(strlen("TaaSearchParser: ")));
    // Kept in the member as well as shown, until rvInputChange clears it at the next change.
    QueryError = TranslateFormat("rc_searchview_query_error", {what});
    rvParsed->Clear();
    rvParsed->setPlainText(QueryError);
}

void TfmBibleSearch::ShowParsedRtf(const QByteArray& rtf)
{
    rvParsed->Clear();
    rvParsed->LoadRtf(rtf);
    rvParsed->Format();
}

// On page 1, the Detailed page, the check box alone decides. Elsewhere the box also needs content,
// or the setting that shows it always.
void TfmBibleSearch::UpdateParsedBoxVisibility(bool hasContent)
{
    const int page = tabs->currentIndex();
    bool visible = chkShowParsedBox->isChecked();
    if (page != 1)
        visible = visible && (chkShowParsedBoxAlways->isChecked() || hasContent);
    pnlFooter->setVisible(visible);
}

// Inserts an operator at the caret or around the selected text. A null button, or the last one in
// tbxOps, instead clears the input and the results.
void TfmBibleSearch::cmdOpClick(QToolButton* button)
{
    if (!button || button == tbxOps.back()) {
        rvInput->clear();
        ClearResults();
        vt->setFocusPolicy(Qt::ClickFocus);
        if (rvInput->isVisible())
            rvInput->setFocus();
        return;
    }
    QString text = rvInput->text();
    int p = rvInput->cursorPosition();
    QString selected;
    if (rvInput->hasSelectedText()) {
        p = rvInput->selectionStart();
        // Selections are taken from the raw field text, which is the text edited below, so the
        // positions agree.
        selected = rvInput->selectedText();
    } else if (!rvInput->hasFocus() && m_leftSelection.Start >= 0 && m_leftSelection.Text == text) {
        // The click that brought us here took the focus, and with it the selection.
        p = m_leftSelection.Start;
        selected = text.mid(p, m_leftSelection.Length);
    }
    const bool hasSel = !selected.isEmpty();
    // The selected words are taken out and put back between the brackets or quotes. For the other
    // operators they are replaced.
    if (hasSel)
        text.remove(p, selected.size());
    // Keeps the operator apart from the word before it, and moves the insertion point past the
    // added space.
    if (p > 0 && text[p - 1] != u' ') {
        text.insert(p, u' ');
        ++p;
    }
    const QString name = button->objectName();
    int caret = p;
    if (name == "cmdOpPar" || name == "cmdOpPhrase") {
        const QString open = name == "cmdOpPar" ? "(" : "\"";
        const QString close = name == "cmdOpPar" ? ")" : "\"";
        // With "faith" selected in "love faith", p is 5 and the text becomes "love (faith) " with
        // the caret at 5 + 8 = 13. Without a selection the caret lands between the empty pair, at
        // p + 1.
        const QString insert = hasSel ? open + selected + close + " " : open + close;
        text.insert(p, insert);
        caret = p + (hasSel ? int(insert.size()) : 1);
    } else {
        const QString op = button->text();
        // "m/" gets no space after it, so that what is typed next joins on directly.
        const QString insert = op == "m/" ? op : op + " ";
        text.insert(p, insert);
        caret = p + int(insert.size());
    }
    rvInput->setText(text);
    rvInput->setCursorPosition(caret);
    if (rvInput->isVisible())
        rvInput->setFocus();
}

// These controls have a meaning in Boolean mode alone, so they are disabled for regular
// expressions.
void TfmBibleSearch::optBooleanClick()
{
    const bool boolean = optBoolean->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{optDefOR, optDefAND, chkBreakNEAR, chkWholeWord})
        w->setEnabled(boolean);
    // The bound leaves out the last button, which clears the input and is useful in both modes.
    // Writing i + 1 also keeps an empty list from wrapping below zero.
    for (size_t i = 0; i + 1 < tbxOps.size(); ++i)
        tbxOps[i]->setEnabled(boolean);
    optBreakCHs->setEnabled(boolean && chkBreakNEAR->isChecked());
    optBreakBKs->setEnabled(boolean && chkBreakNEAR->isChecked());
    // The same text can be valid in one mode and wrong in the other, so the box is worked out
    // again.
    rvInputChange();
}

void TfmBibleSearch::tabsActiveTabChange()
{
    // The input and the parsed box go with the Fast and the Detailed page, so the
    // operator buttons there type into an input the user sees.
    const int page = tabs->currentIndex();
    QBoxLayout* host = page == 0 ? m_fastLayout : page == 1 ? m_detailedLayout : nullptr;
    setUpdatesEnabled(false);
    // Page 2 has no host, so the input stays where it last was. Switching back to the page that
    // already holds it moves nothing.
    if (host && pnlHeader->parentWidget() != host->parentWidget()) {
        host->insertWidget(0, pnlHeader);
        host->addWidget(pnlFooter);
        pnlHeader->show();
    }
    pages->setCurrentIndex(page);
    setUpdatesEnabled(true);
    // The visibility of the parsed box depends on the page, and this call ends by updating it.
    rvInputChange();
}

void TfmBibleSearch::ActivateInput()
{
    // Page 2 does not hold the input, so there would be nothing to focus.
    if (tabs->currentIndex() == 2)
        tabs->setCurrentIndex(0);
    // With the old query selected, typing replaces it.
    if (!GetInputText().isEmpty())
        rvInput->selectAll();
    if (rvInput->isVisible())
        rvInput->setFocus();
}

void TfmBibleSearch::ActiveVolumeChanged()
{
    // Only the view's settings section is kept; the Bible and book are asked again at
    // the next run.
    ViewSection = AskActiveView().Section;
    // Has to come before the new layout, which would otherwise work with verses rendered for the
    // former view.
    DropRenderedVerses();
    if (ShowText) {
        vt->doItemsLayout();
        vt->viewport()->update();
    }
    if (pnlFooter->isVisible())
        rvInputChange();
}

void TfmBibleSearch::SearchFor(const QString& text, TVolume* volume)
{
    // Giving a volume narrows the search to the current Bible; null keeps the present choice of
    // Bibles.
    if (volume)
        WhichBibles = wbCurrent;
    if (tabs->currentIndex() == 2)
        tabs->setCurrentIndex(0);
    QString query = text;
    // In Boolean mode several words are searched as a phrase: living water becomes "living water"
    // in quotes. A single word, or a regular expression, goes in unchanged.
    if (optBoolean->isChecked() && query.contains(u' '))
        query = '"' + query + '"';
    SetInputText(query);
    cmdDetailedSearchClick(false);
}

// ---- settings ----

namespace {
struct TBoolSetting {
    const char* Key;
    QAbstractButton* TfmBibleSearch::*Control;
    bool Default;
};
}  // namespace

// The order matters in several places: the section name is used by later reads, the range list
// must be ready before its index is set, and the two calls at the end bring dependent controls in
// line with the loaded values.
void TfmBibleSearch::LoadSettings(TTntMemIniFile& ini, const QString& section)
{
    PaneSection = section;
    auto rb = [&](const char* key, bool def) { return ini.ReadBool(section, key, def); };
    cmdExpandAll->setChecked(rb("dsv.expandall", false));
    // Radio buttons of a group are set by checking the one that is on.
    auto pick = [](bool first, QRadioButton* a, QRadioButton* b) { (first ? a : b)->setChecked(true); };
    pick(rb("dsv.boolean", true), optBoolean, optRegEx);
    pick(rb("dsv.defOR", false), optDefOR, optDefAND);
    chkBreakNEAR->setChecked(rb("dsv.breaknear", true));
    pick(rb("dsv.breakBKs", true), optBreakBKs, optBreakCHs);
    chkWholeWord->setChecked(rb("dsv.wholewords", false));
    chkIgnoreCase->setChecked(rb("dsv.ignorecase", true));
    CustomRange = GetConfig() ? ReadRange(*GetConfig(), PaneSection, "dsv.user.range") : TBCVRs();
    cmbRangeDropDown();
    const int range = ini.ReadInteger(section, "dsv.range", 0);
    // An index that the list does not have, for example after the list has become shorter, selects
    // the first entry.
    cmbRange->setCurrentIndex(range >= 0 && range < cmbRange->count() ? range : 0);
    chkAutoExpand->setChecked(rb("dsv.autoexpand", false));
    chkTooltips->setChecked(rb("dsv.tooltips", true));
    LoadTextSettings(ini, section);
    chkShortBookNames->setChecked(rb("dsv.short.booknames", true));
    BookNameStyle = chkShortBookNames->isChecked() ? 3 : 1;
    ResultsModel->SetBookNameStyle(BookNameStyle);
    chkCopyAllVersesFromRanges->setChecked(rb("dsv.copyall.ranges", false));
    chkAutoSizeFont->setChecked(rb("dsv.autosize.font", false));
    chkSyncVerseText->setChecked(rb("dsv.sync.text", false));
    chkJumpToOrig->setChecked(rb("dsv.jump.to.orig", false));
    chkShowParsedBox->setChecked(rb("dsv.show.parsed.box", true));
    chkShowParsedBoxAlways->setChecked(rb("dsv.show.parsed.box.always", false));
    chkShowParsedBoxAlways->setEnabled(chkShowParsedBox->isChecked());
    txtNearRange->setText(QString::number(ini.ReadInteger(section, "dsv.near.range", 3)));
    txtNearWRange->setText(QString::number(ini.ReadInteger(section, "dsv.near.range.word", 30)));
    pick(rb("dsv.near.def.verses", true), optNearDefVerses, optNearDefWords);
    const int which = ini.ReadInteger(section, "dsv.search.bibles.which", WhichBibles);
    // A stored value outside the known choices leaves WhichBibles as it was.
    if (which >= wbCurrent && which <= wbSelection)
        WhichBibles = uint8_t(which);
    const QString phrase = ini.ReadString(section, "dsv.phrase", QString());
    if (!phrase.isEmpty())
        SetInputText(phrase);
    QFont f = rvInput->font();
    f.setFamily(ini.ReadString(section, "dsv.phrase.font", "MS Sans Serif"));
    rvInput->setFont(f);
    bool ok = false;
    // Read as text so that a value that is not a number can be told apart: "abc" gives 10, while
    // "1" is raised to 3 and "200" is lowered to 99.
    const int maxItems = ini.ReadString(section, "dsv.history.maxitems", "10").toInt(&ok);
    txtSearchHistoryItems->setValue(ok ? std::clamp(maxItems, 3, 99) : 10);
    cmdSearchHistorySeparate->setChecked(rb("dsv.history.separate", true));
    // The key says whether to save and the check box whether to delete, so the value is turned
    // round here and again in SaveSettings.
    cmdDeleteSearchHistoryOnExit->setChecked(!rb("dsv.history.saveonexit", true));
    if (!cmdDeleteSearchHistoryOnExit->isChecked() && cmdSearchHistorySeparate->isChecked())
        SearchHistory::LoadSearchHistory(ini, section, m_volumes, PaneHistory);
    const int tab = ini.ReadInteger(section, "dsv.tab", 0);
    tabs->setCurrentIndex(tab >= 0 && tab <= 2 ? tab : 0);
    // Called outright because setting the tab that is already current sends no signal, and the
    // enabled states and page must be right in that case too.
    optBooleanClick();
    tabsActiveTabChange();
}

void TfmBibleSearch::SaveSettings(TTntMemIniFile& ini, const QString& section)
{
    auto wb = [&](const char* key, bool value) { ini.WriteBool(section, key, value); };
    wb("dsv.expandall", cmdExpandAll->isChecked());
    wb("dsv.boolean", optBoolean->isChecked());
    wb("dsv.defOR", optDefOR->isChecked());
    wb("dsv.breaknear", chkBreakNEAR->isChecked());
    wb("dsv.breakBKs", optBreakBKs->isChecked());
    wb("dsv.wholewords", chkWholeWord->isChecked());
    wb("dsv.ignorecase", chkIgnoreCase->isChecked());
    // A combo box without a choice has index -1, which is stored as 0.
    ini.WriteInteger(section, "dsv.range", std::max(cmbRange->currentIndex(), 0));
    ini.WriteInteger(section, "dsv.tab", tabs->currentIndex());
    wb("dsv.autoexpand", chkAutoExpand->isChecked());
    wb("dsv.tooltips", chkTooltips->isChecked());
    SaveTextSettings(ini, section);
    wb("dsv.short.booknames", chkShortBookNames->isChecked());
    wb("dsv.copyall.ranges", chkCopyAllVersesFromRanges->isChecked());
    wb("dsv.autosize.font", chkAutoSizeFont->isChecked());
    wb("dsv.sync.text", chkSyncVerseText->isChecked());
    wb("dsv.jump.to.orig", chkJumpToOrig->isChecked());
    wb("dsv.show.parsed.box", chkShowParsedBox->isChecked());
    wb("dsv.show.parsed.box.always", chkShowParsedBoxAlways->isChecked());
    ini.WriteInteger(section, "dsv.near.range", WholeNumber(txtNearRange, 3));
    ini.WriteInteger(section, "dsv.near.range.word", WholeNumber(txtNearWRange, 30));
    wb("dsv.near.def.verses", optNearDefVerses->isChecked());
    ini.WriteInteger(section, "dsv.search.bibles.which", WhichBibles);
    ini.WriteString(section, "dsv.history.maxitems", QString::number(txtSearchHistoryItems->value()));
    wb("dsv.history.separate", cmdSearchHistorySeparate->isChecked());
    wb("dsv.history.saveonexit", !cmdDeleteSearchHistoryOnExit->isChecked());
    if (!CustomRange.empty() && GetConfig())
        WriteRange(CustomRange, *GetConfig(), PaneSection, "dsv.user.range");
    // With an empty input, the phrase and font already in the file are left alone.
    if (!GetInputText().isEmpty()) {
        ini.WriteString(section, "dsv.phrase", GetInputText());
        ini.WriteString(section, "dsv.phrase.font", rvInput->font().family());
    }
    // Comes before the histories are written below, so that empty lists are what gets saved.
    if (cmdDeleteSearchHistoryOnExit->isChecked()) {
        PaneHistory.clear();
        SearchHistory::ClearGlobalSearchHistory();
    }
    // With a shared history the pane's own list is emptied, and the last line then saves it empty,
    // so no stale entries remain under this section.
    if (!cmdSearchHistorySeparate->isChecked()) {
        PaneHistory.clear();
        SearchHistory::SaveSearchHistory(ini, "Global.Search.History", SearchHistory::GlobalHistory());
    }
    SearchHistory::SaveSearchHistory(ini, section, PaneHistory);
}

// ---- history ----

TSearchHistory& TfmBibleSearch::GetHistoryList()
{
    // Chosen anew at each call, so switching the option takes effect at once; the two lists are
    // not merged.
    return cmdSearchHistorySeparate->isChecked() ? PaneHistory : SearchHistory::GlobalHistory();
}

void TfmBibleSearch::cmdHistoryPopup()
{
    mnuHistory->clear();
    TSearchHistory& list = GetHistoryList();
    const int maxItems = txtSearchHistoryItems->value();
    for (int i = 0; i < int(list.size()) && i < maxItems; ++i) {
        // Skipped entries make menu positions differ from list positions, which is why the action
        // captures the list index i.
        if (list[size_t(i)].Phrase.isEmpty())
            continue;
        const SearchParams& entry = list[size_t(i)];
        QAction* item = mnuHistory->addAction(SearchHistory::HistoryCaption(entry), this, [this, i] { HistoryItemClick(i); });
        // An entry shows in its first Bible's own font, a little larger, so its script reads well.
        const QString font = entry.Volumes.empty() || !entry.Volumes.front() ? QString()
                                                                              : entry.Volumes.front()->GetPreferredFont();
        if (!font.isEmpty()) {
            QFont f = mnuHistory->font();
            f.setFamily(font);
            f.setPointSizeF(f.pointSizeF() * 1.1);
            item->setFont(f);
        }
    }
    // The newest entries are at the front, so the oldest drop off: with 14 entries and a limit of
    // 10, four are removed.
    while (int(list.size()) > maxItems)
        list.pop_back();
    // FadeHistoryItems takes the last two actions to be this separator and the clear entry. Adding
    // another entry after them means changing its count too.
    mnuHistory->addSeparator();
    QAction* clear = mnuHistory->addAction("Clear search history", this, [this] { GetHistoryList().clear(); });
    clear->setObjectName("cmdSearchHistoryClear");
    clear->setEnabled(!list.empty());
    // Must follow all the additions, since the shade of an entry depends on how many there are.
    FadeHistoryItems();
}

void TfmBibleSearch::HistoryItemClick(int index)
{
    TSearchHistory& list = GetHistoryList();
    if (index < 0 || index >= int(list.size()))
        return;
    // A copy, because the entry is erased from the list below and a reference would then be
    // invalid.
    SearchParams entry = list[size_t(index)];
    SetInputText(entry.Phrase);
    // The entry's Bibles become the selection, stored in the configuration under the pane's
    // section. If that write throws, the search is still run.
    WhichBibles = wbSelection;
    try {
        GetConfig()->WriteString(PaneSection, "dsv.search.bibles.set", TVolumeManager::JoinVolumeList(entry.Volumes));
    } catch (const std::exception&) {
    }
    // Moves the entry to the front: choosing index 2 of A, B, C gives C, A, B.
    list.erase(list.begin() + index);
    list.insert(list.begin(), entry);
    cmdDetailedSearchClick(true);
}
