// The maintenance actions of the module properties dialog. Each changes the module file at
// once (OK and Cancel do not undo it). Passes over topics run inside one module transaction:
// a topic that fails is skipped, a failure of the pass as a whole rolls everything back.
// Topics go through the hidden editor reader2, which writes links with their items' tags as
// targets, so internal links survive. The wait window keeps painting between topics.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include "RvBookUtil.h"
#include "RvEditor.h"
#include "TfrmModuleProperties.h"
#include "TfrmWait.h"
#include "zvDetectVerseRefs.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"

namespace {

// Restores the detection switch however the pass ends.
struct TSkipLinksScope {
    // The switch is a global one, so it holds for every detection that runs while the scope lives.
    // The destructor sets it to false instead of the value found before, so these scopes must not
    // be nested.
    explicit TSkipLinksScope(bool skip) { VerseRefs::SkipExistingLinks = skip; }
    ~TSkipLinksScope() { VerseRefs::SkipExistingLinks = false; }
};

// Doubles each ampersand for use in message text: "Law & Grace" becomes "Law && Grace". The text
// is taken by value, so the module's title itself is not changed.
QString Escaped(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

// The refusal text is filled in before the verdict is known, so it may be set even when the result
// is true; callers may use it only after false. Without a module, or for an unknown action, the
// result is false and the text is left as it was passed in.
bool TfrmModuleProperties::ActionAllowed(int action, QString& refusal) const
{
    if (!m_module)
        return false;
    const bool user = m_module->IsUserModule();
    switch (action) {
    case acPrepare:
        return true;
    case acDetectAll:
    case acConvertToRtf:
        refusal = Translate("rc_mp_useronly");
        return user;
    case acDeleteUserFormatting:
    case acMakeFormattingPermanent:
        refusal = Translate("rc_mp_nonuseronly");
        return !user;
    // Only commentaries are turned away here. cmbActionsChange applies the same rule as soon as
    // the entry is picked, so the two tests have to be changed together.
    case acRecreateSubjectIndex:
        refusal = Translate("rc_mp_cmtsonly");
        return m_module->GetKind() != mkCommentary;
    default:
        return false;
    }
}

// The index in the combo box is used directly as the action number, here and in
// cmdExecuteActionClick. The order of the entries must therefore match the values of the ac
// constants.
void TfrmModuleProperties::cmbActionsChange()
{
    const int action = cmbActions->currentIndex();
    if (action == acRecreateSubjectIndex && m_module && m_module->GetKind() == mkCommentary) {
        // Refused at once: there is nothing to run.
        AppMessageBox(Translate("rc_mp_cmtsonly"), MB_OK | MB_ICONINFORMATION, this);
        // Should this change be signalled back to this method, index -1 fails the test above, so
        // the message does not appear twice.
        cmbActions->setCurrentIndex(-1);
        cmdExecuteAction->setEnabled(false);
        return;
    }
    // Index -1 means that nothing is selected, and then there is nothing to execute.
    cmdExecuteAction->setEnabled(action >= 0);
}

void TfrmModuleProperties::cmdExecuteActionClick()
{
    const int action = cmbActions->currentIndex();
    if (action < 0 || !m_module)
        return;
    if (AppMessageBox(TranslateFormat("rc_mp_selectaction", {cmbActions->currentText()}), MB_YESNO | MB_ICONQUESTION,
                      this)
        == IDNO)
        return;
    QString refusal;
    if (!ActionAllowed(action, refusal)) {
        AppMessageBox(refusal, MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    // The keys are read after the question has been answered, so what counts is what is held down
    // at that moment, not at the click on the button. Ctrl matters to the prepare action, Alt to
    // the detection.
    const Qt::KeyboardModifiers held = QApplication::queryKeyboardModifiers();
    TModule& m = *m_module;
    switch (action) {
    case acPrepare:
        cmdPrepareClick(held & Qt::ControlModifier);
        break;
    case acDetectAll:
        cmdDetectAllVREFsClick(held & Qt::AltModifier, false);
        break;
    case acConvertToRtf:
        cmdConvertToRtfClick();
        break;
    case acDeleteUserFormatting:
        if (!m.RestoreAllOriginalContent())
            AppMessageBox(Translate("rc_bookview_errupdatecontent"), MB_OK | MB_ICONERROR, this);
        break;
    case acMakeFormattingPermanent:
        m.ClearOriginalContent();
        break;
    case acRecreateSubjectIndex: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors form a stack, so each one set needs exactly one restore. The destructor
        // does it even when building the index throws.
        struct TRestore {
            ~TRestore() { QApplication::restoreOverrideCursor(); }
        } restore;
        m.BuildTopicsWordIndex();
        break;
    }
    default:
        break;
    }
}

// Commentaries are loaded in their current tree mode, all other kinds with 0. The module must be
// set, which the callers check. Both passes call this before their commit, so a failure while
// reloading rolls the pass back too.
void TfrmModuleProperties::ReloadModuleTopics()
{
    TModule& m = *m_module;
    m.LoadTopics(m.GetKind() == mkCommentary ? m.TreeMode : 0);
}

// Rewrites the stored topics only when Ctrl was held and the extra question is answered with yes.
// The search index is deleted in any case, even after the rewriting has failed and been rolled
// back.
void TfrmModuleProperties::cmdPrepareClick(bool ctrlHeld)
{
    if (!m_module)
        return;
    TModule& m = *m_module;
    TWaitScope wait(this, Translate("rc_mp_compacting"));
    if (ctrlHeld && AppMessageBox(Translate("rc_mp_prepare_lowlevel"), MB_YESNO | MB_ICONQUESTION, this) == IDYES) {
        // No inner try surrounds the single topic here, unlike in the other two passes: one topic
        // that throws ends the loop and undoes the whole rewriting.
        try {
            m.BeginTransaction();
            for (const int32_t id : m.GetTopicIdsByContentType(QByteArray())) {
                if (m.GetTopicContentType(id, true) != "rvf")
                    continue;
                // The same hidden editor serves all topics, so it is emptied first; otherwise the
                // content of the previous topic could end up in this one.
                reader2->Clear();
                RvBookUtil::RenderTopic(reader2->Document(), nullptr, &m, id, QString(), RvBookUtil::ConversionFlags);
                RvDeleteUnusedStyles(reader2->Document(), true, true);
                wait.Step(QString());
                // ContentBytes(true) yields the form stored under the type "rvf". The topic
                // already has that type, so only the content is written.
                m.SetTopicContent(id, reader2->ContentBytes(true));
            }
            m.CommitTransaction();
        } catch (const std::exception&) {
            // BeginTransaction stands inside the try as well, so this line can be reached when no
            // transaction was opened.
            m.RollbackIgnoringErrors();
            AppMessageBox(Translate("rc_mp_prepare_err"), MB_OK | MB_ICONERROR, this);
        }
    }
    m.DeleteSearchIndex();
}

// Asks up to three questions before anything is written: the warning, with Alt the treatment of
// existing links, and the confirmation with the topic count. Then it renders each topic into
// reader2, detects the references there and stores the result as "rvf". partialContext requests
// the passage context without the keys, but has an effect only in a commentary.
void TfrmModuleProperties::cmdDetectAllVREFsClick(bool altHeld, bool partialContext)
{
    if (!m_module)
        return;
    TModule& m = *m_module;
    if (AppMessageBox(TranslateFormat("rc_mp_detectvrefs", {Escaped(m.Title)}),
                      MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, this)
        != IDYES)
        return;
    // Existing links are kept unless Alt was held and the question is answered with yes. No goes
    // on with the links kept, Cancel leaves the method.
    bool skipExisting = true;
    if (altHeld) {
        const int answer =
            AppMessageBox(Translate("rc_mp_detectvrefs_redetect_existing"), MB_YESNOCANCEL | MB_ICONWARNING, this);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            skipExisting = false;
    }
    Utils::ShowStatus(Translate("rc_mp_detectvrefs_start"));
    // The ids are collected once, before the confirmation. The count includes meta topics, which
    // the loop passes over, so fewer topics may be rewritten than the question announces.
    const std::vector<int32_t> ids = m.GetTopicIdsByContentType(QByteArray());
    const int count = int(ids.size());
    if (AppMessageBox(TranslateFormat("rc_mp_detectvrefs_confirm", {count}), MB_YESNO | MB_ICONQUESTION, this)
        != IDYES) {
        Utils::ClearStatus();
        return;
    }
    TWaitScope wait(this, Translate("rc_mp_detectvrefs_progress"));
    // References without a book take the entry's passage only in a commentary.
    const bool partial = m.GetKind() == mkCommentary
                         && (partialContext
                             || (QApplication::queryKeyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
                                    == (Qt::ShiftModifier | Qt::ControlModifier));
    // Must stay alive until the loop has ended, because DetectVerseRefs is not handed the choice
    // as an argument.
    TSkipLinksScope skipScope(skipExisting);
    wait.Step(QString());
    try {
        m.BeginTransaction();
        int n = 0;
        for (const int32_t id : ids) {
            // Counted before any topic is skipped, so the progress reaches the full count even
            // when some are passed over.
            ++n;
            wait.Step(TranslateFormat("rc_mp_detectvrefs_current", {n, count}));
            try {
                if (m.IsMetaTopic(id))
                    continue;
                reader2->Clear();
                RvBookUtil::RenderTopic(reader2->Document(), nullptr, &m, id, QString(), RvBookUtil::ConversionFlags);
                // This inner try lets the topic go on to detection when the cleaning fails. In the
                // conversion to RTF the same failure skips the topic.
                try {
                    RvDeleteUnusedStyles(reader2->Document(), true, true);
                } catch (const std::exception&) {
                    // Unused styles only cost space.
                }
                reader2->Format();
                int book = 0, chapter = 0;
                if (partial) {
                    // Only the start of the entry's range counts: an entry covering verses 3 to 12
                    // of chapter 5 passes on chapter 5. Without partial context both numbers stay
                    // 0.
                    const TBCVR range = m.GetTopicVerseRange(id);
                    book = BcvBook(range.First);
                    chapter = BcvChapter(range.First);
                }
                VerseRefs::DetectVerseRefs(*reader2, true, book, chapter);
                m.SetTopicContent(id, reader2->ContentBytes(true));
                // Content and type belong together: bytes from ContentBytes(true) must be marked
                // "rvf", also when the topic had another type before.
                m.SetTopicContentType(id, "rvf");
            } catch (const std::exception&) {
                // This topic stays as it was; the others go on.
            }
        }
        ReloadModuleTopics();
        m.CommitTransaction();
        // The type of the module as a whole changes only after the commit, so a pass that failed
        // earlier leaves it alone.
        m.SetContentType("rvf");
    } catch (const std::exception&) {
        m.RollbackIgnoringErrors();
        AppMessageBox(Translate("rc_mp_detectvrefs_err"), MB_OK | MB_ICONERROR, this);
    }
}

// Works like the detection pass, but takes only topics stored as "rvf" and writes them back as
// "rtf". Nothing is written until both questions are answered with yes.
void TfrmModuleProperties::cmdConvertToRtfClick()
{
    if (!m_module)
        return;
    TModule& m = *m_module;
    if (AppMessageBox(TranslateFormat("rc_mp_rtf", {Escaped(m.Title)}), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
                      this)
        != IDYES)
        return;
    Utils::ShowStatus(Translate("rc_mp_rtf_progress"));
    const std::vector<int32_t> ids = m.GetTopicIdsByContentType("rvf");
    const int count = int(ids.size());
    // Without matching topics the method ends here, so neither a transaction is opened nor the
    // module's type changed.
    if (count == 0) {
        Utils::ClearStatus();
        AppMessageBox(Translate("rc_mp_rtf_nothingtodo"), MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    if (AppMessageBox(TranslateFormat("rc_mp_rtf_confirm", {count}), MB_YESNO | MB_ICONQUESTION, this) != IDYES) {
        Utils::ClearStatus();
        return;
    }
    TWaitScope wait(this, Translate("rc_mp_rtf_converting"));
    try {
        m.BeginTransaction();
        int n = 0;
        for (const int32_t id : ids) {
            ++n;
            wait.Step(TranslateFormat("rc_mp_rtf_current", {n, count}));
            try {
                // The type is asked for again for each topic, although the list was already
                // selected by it; whatever is not "rvf" now stays untouched.
                if (m.IsMetaTopic(id) || m.GetTopicContentType(id, true) != "rvf")
                    continue;
                reader2->Clear();
                RvBookUtil::RenderTopic(reader2->Document(), nullptr, &m, id, QString(), RvBookUtil::ConversionFlags);
                RvDeleteUnusedStyles(reader2->Document(), true, true);
                // The argument false selects the form that goes with the type "rtf" set on the
                // next line; the two must not be changed separately.
                m.SetTopicContent(id, reader2->ContentBytes(false));
                m.SetTopicContentType(id, "rtf");
            } catch (const std::exception&) {
                // This topic stays as it was; the others go on.
            }
        }
        ReloadModuleTopics();
        m.CommitTransaction();
        m.SetContentType("rtf");
    } catch (const std::exception&) {
        m.RollbackIgnoringErrors();
        AppMessageBox(Translate("rc_mp_rtf_err"), MB_OK | MB_ICONERROR, this);
    }
}
