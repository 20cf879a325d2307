// The wizard's last page and its pop-ups: the proposed name, abbreviation and path, the
// choice of another file, the creation of the plan file (checked before the wizard lets
// go of it), and the preview and amounts drop-downs.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include "IToolsQuestions.h"
#include "MessageBoxTypes.h"
#include "TModuleManager.h"
#include "TReadingPlan.h"
#include "TVolume.h"
#include "TfrmNewReadingPlan.h"
#include "TfrmRPPreview.h"
#include "zvAppContext.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvLinkLabel.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvModuleFiles.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvSqlite.h"

namespace {

// Turns the wizard's answers into a plan file on disk. ShowPage4 fills in proposals, and the path
// follows the title until cmdBrowseClick sets PathChosenByUser. cmdCreatePlanClick builds the
// schedule afresh from the controls, writes it in one transaction and accepts the dialog only once
// StoreSessions has read the same sessions back. The drop-downs are held in m_preview and
// m_amounts; their close buttons post events that event() turns into ClosePopup.
QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The canonical form of a path whose file may not exist yet: its folder resolved.
QString CanonicalPath(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath gives an empty string for anything that does not exist, so only the folder
    // is resolved and the file name is added as written. With a missing folder the result is
    // empty, which IsInsideFolder takes as "not inside".
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : WithSlash(folder) + info.fileName();
}

// Whether the path lies in the folder or below it (whole folder names, exact case).
bool IsInsideFolder(const QString& path, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString p = CanonicalPath(path);
    // The slash after the root keeps "/data/plans2/a" from counting as inside "/data/plans".
    return !root.isEmpty() && !p.isEmpty() && p.startsWith(WithSlash(root));
}

// A chosen name as a plan file: ".zvm" taken off, ".rdp" added when no other extension
// is left, ".zvm" added again.
QString PlanFileName(QString path)
{
    // "Luke" becomes "Luke.rdp.zvm", "Luke.rdp.zvm" comes back unchanged, and "Luke.txt" becomes
    // "Luke.txt.zvm".
    if (path.endsWith(QLatin1String(".zvm"), Qt::CaseInsensitive))
        path.chop(4);
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".rdp");
    return path + QStringLiteral(".zvm");
}

} // namespace

// ---- name and path ----------------------------------------------------------------------------

QString TfrmNewReadingPlan::SafeFileTitle(const QString& title)
{
    QString name = title;
    // Forbidden characters become spaces, so "A: B" turns into "A  B" and then "A B". Each pass
    // halves a run of spaces, so two passes bring up to four spaces down to one, while five end as
    // two.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
            name.replace(c, u' ');
        name.replace(QStringLiteral("  "), QStringLiteral(" "));
    }
    return name;
}

QString TfrmNewReadingPlan::DefaultPath(const QString& title)
{
    if (title.trimmed().isEmpty())
        return {};
    QString folder = WithSlash(GetUserDataFolder());
    // The subfolder is used only when it already exists; nothing is created while a path is merely
    // being proposed.
    if (QFileInfo(folder + QStringLiteral("Reading Plans")).isDir())
        folder += QStringLiteral("Reading Plans/");
    const QString name = SafeFileTitle(title);
    QString path = folder + name + QStringLiteral(".rdp.zvm");
    // Tries "Luke.rdp.zvm", then "Luke1.rdp.zvm", "Luke2.rdp.zvm" and so on. The name is not
    // reserved, which is why cmdCreatePlanClick looks for the file again.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = folder + name + QString::number(n) + QStringLiteral(".rdp.zvm");
    return path;
}

void TfrmNewReadingPlan::ShowPage4()
{
    // A template's texts replace the fields on each entry to the page, whereas the custom branch
    // leaves a title that is already there.
    if (optChoosePredefinedReadingPlan->isChecked() && SelectedTemplate()) {
        TReadingPlan* plan = SelectedTemplate();
        txtAbbrev->setText(plan->Abbrev);
        txtTitle->setText(plan->Title);
        txtDescr->setText(plan->Description);
    } else {
        txtAbbrev->setText(Translate("rc_rdp_defabbrev"));
        if (txtTitle->text().isEmpty()) {
            QString title = Translate("rc_rdp_deftitle_prefix") + QStringLiteral(" - ");
            // The last entry of the list stands for the user's own passages and has no useful
            // name, so the title is then put together from the parsed lines. A line that cannot be
            // put into words is left out of it.
            if (cmbPassages->currentIndex() != cmbPassages->count() - 1) {
                title += cmbPassages->currentText();
            } else {
                QStringList lines;
                for (const TBCVRs& line : PassageLines) {
                    try {
                        lines << GlobalUtils::BcvrsToDisplayText(line, 1);
                    } catch (const std::exception&) {
                    }
                }
                title += lines.join(QStringLiteral("; "));
            }
            // Remembered so that cmdPrevClick can tell an untouched proposal from a title the user
            // typed.
            GeneratedTitle = title;
            txtTitle->setText(title);
        }
    }
    if (!txtAbbrev->text().isEmpty() && ModuleManager())
        txtAbbrev->setText(ModuleManager()->MakeUniqueAbbrev(txtAbbrev->text()));
    // Called directly because setting a title equal to the present one sends no change signal, and
    // the path still has to be worked out.
    txtTitleChange();
}

void TfrmNewReadingPlan::txtTitleChange()
{
    if (!PathChosenByUser)
        txtPath->setText(DefaultPath(txtTitle->text()));
}

void TfrmNewReadingPlan::lblPathClick()
{
    // The flag has to be cleared first, or txtTitleChange would leave the path as it is.
    PathChosenByUser = false;
    txtTitleChange();
    lblPathTip->setEnabled(false);
}

void TfrmNewReadingPlan::cmdBrowseClick()
{
    const QString userData = GetUserDataFolder();
    const QString lastFolder = ReadConfigString(QStringLiteral("new.mod.def.dir"), QString(), QString());
    // The last folder is offered only if it lies within the user data folder or contains it.
    // IsInsideFolder resolves the folder part of a path, so the added "/x" makes the folder itself
    // the thing tested, and two equal folders also match.
    QString folder = !lastFolder.isEmpty() && (IsInsideFolder(lastFolder + QStringLiteral("/x"), userData)
                                               || IsInsideFolder(userData + QStringLiteral("/x"), lastFolder))
                         ? lastFolder
                         : userData;
    QString proposed = QFileInfo(txtPath->text()).fileName();
    // Asks again until a usable file is chosen or the question is cancelled. Without a question
    // service the answer is empty, which ends the loop like a cancel.
    for (;;) {
        IToolsQuestions* questions = FindService<IToolsQuestions>();
        const QString chosen = questions ? questions->ReadingPlanFile(this, folder, proposed) : QString();
        if (chosen.isEmpty())
            return;
        const QString path = PlanFileName(chosen);
        // Both forms are checked: choosing "Luke" must also be refused when "Luke.rdp.zvm" is
        // there.
        if (QFileInfo::exists(chosen) || QFileInfo::exists(path)) {
            AppMessageBox(Translate("rc_newmod_fileexists"), MB_OK | MB_ICONWARNING, this);
            continue;
        }
        const TTntStringListWin9x& roots = TFileManager::GetRootFolders();
        bool inside = false;
        QString list;
        for (int i = 0; i < roots.Count(); ++i) {
            // The loop runs through all roots even after a match, because the same pass gathers
            // the list for the message below.
            inside = inside || IsInsideFolder(chosen, roots.Strings(i));
            list += QStringLiteral("  - ") + roots.Strings(i) + u'\r';
        }
        if (inside) {
            PathChosenByUser = true;
            lblPathTip->setEnabled(true);
            txtPath->setText(path);
            if (TTntMemIniFileEx* ini = GetConfig())
                ini->WriteString(QStringLiteral("general"), QStringLiteral("new.mod.def.dir"),
                                 QFileInfo(chosen).absolutePath());
            return;
        }
        AppMessageBox(TranslateFormat("rc_newmod_wrongdir", {TFormatArg(list)}), MB_OK | MB_ICONWARNING, this);
        // The next round starts from the user data folder but keeps the chosen file name, falling
        // back to the title and then to a translated default.
        folder = userData;
        proposed = QFileInfo(chosen).fileName();
        if (proposed.isEmpty())
            proposed = txtTitle->text();
        if (proposed.isEmpty())
            proposed = Translate("rc_rdp_deffilename");
    }
}

// ---- creation ---------------------------------------------------------------------------------

bool TfrmNewReadingPlan::StoreSessions(TReadingPlan& plan, const TPlanSchedule& stored)
{
    std::vector<TDateTime> dates;
    dates.reserve(stored.Dates.size());
    for (const QDate& d : stored.Dates)
        dates.push_back(ZvDate::FromQDate(d));
    plan.SetSessions(stored.Sessions, dates);
    // The plan keeps quiet about a failed write: what it holds now is the answer.
    const TReadingPlanSessions& back = plan.GetSessions(true);
    // The counts must agree before the loop, which uses one index for both lists.
    if (back.size() != stored.Sessions.size())
        return false;
    for (size_t i = 0; i < back.size(); ++i) {
        const TBCVRs& want = stored.Sessions[i];
        if (back[i].Passages.size() != want.size())
            return false;
        // Passages are compared as text and in order, so a swapped pair counts as a failed write
        // just as a missing one does.
        for (size_t k = 0; k < want.size(); ++k)
            if (back[i].Passages[k].toLatin1() != BcvrToStr(want[k]))
                return false;
        // The dates are either absent altogether, and then 0 is expected for each session, or
        // there must be one for each session, since both share the index.
        const TDateTime date = dates.empty() ? 0 : dates[i];
        if (back[i].Date != date)
            return false;
    }
    return true;
}

void TfrmNewReadingPlan::cmdCreatePlanClick()
{
    const QString abbrev = txtAbbrev->text().trimmed();
    const QString title = txtTitle->text().trimmed();
    const QString path = txtPath->text().trimmed();
    // The order here is the order of the complaints: the first empty field gets the message and
    // the focus, and the rest wait for the next click.
    const std::pair<QLineEdit*, const char*> required[] = {
        {txtAbbrev, "rc_rdp_noabbrev"}, {txtTitle, "rc_rdp_notitle"}, {txtPath, "rc_rdp_nopath"}};
    for (const auto& [edit, key] : required) {
        if (edit->text().trimmed().isEmpty()) {
            AppMessageBox(Translate(key), MB_OK | MB_ICONINFORMATION, this);
            edit->setFocus();
            return;
        }
    }
    const TPlanSchedule stored = ReadingPlanSchedule::StoredSchedule(BuildSchedule());
    // A plan without sessions would be an empty file that reads as a plan.
    if (stored.Sessions.empty()) {
        AppMessageBox(Translate("rc_rdp_nosessions"), MB_OK | MB_ICONINFORMATION, this);
        return;
    }
    // This has to come before the creation, because the failure paths below delete whatever is at
    // the path. It also catches a path typed by hand.
    if (QFileInfo::exists(path)) {
        AppMessageBox(Translate("rc_newmod_fileexists"), MB_OK | MB_ICONWARNING, this);
        return;
    }
    std::shared_ptr<TReadingPlan> plan;
    auto discard = [&plan, &path] {
        plan.reset();  // closes the file
        QFile::remove(path);
    };
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        plan = TReadingPlan::CreateNew(path, {.Title = title,
                                              .Abbrev = abbrev,
                                              .Description = txtDescr->text(),
                                              .ContentType = "rvf"});
        // Declared outside the inner block so that the transaction, which works on the plan's
        // database, has ended before discard closes the plan.
        bool storedAll = false;
        {
            // One transaction for everything after the file's creation: each commit waits
            // for the disk, and a plan is only of use with all of it.
            TSqlTransaction tx(plan->Db);
            // The chosen option is tested too, since a plan may still be selected in the list
            // after the user has gone back and switched to a custom plan.
            TReadingPlan* source = SelectedTemplate();
            if (optChoosePredefinedReadingPlan->isChecked() && source)
                plan->SetAbout(source->About);
            storedAll = StoreSessions(*plan, stored);
            if (storedAll) {
                if (!optChoosePredefinedReadingPlan->isChecked() && optThisBible->isChecked() && SelectedBible())
                    plan->SetDefaultModuleId(SelectedBible()->Name);
                const TScheduleSettings s = CurrentSettings();
                plan->SetDaysOfWeek(ReadingPlanSchedule::DaysOfWeekDigits(s.Days));
                tx.Commit();
            } else {
                tx.Rollback();
            }
        }
        if (!storedAll) {
            discard();
            AppMessageBox(Translate("rc_rdp_store_failed"), MB_OK | MB_ICONERROR, this);
            return;
        }
    } catch (const std::exception& ex) {
        // The pointer is set only once CreateNew has returned, so a null one means the file at the
        // path is left alone. It is read before reset clears it.
        const bool made = plan != nullptr;
        plan.reset();
        if (made)
            QFile::remove(path);
        AppMessageBox(QString::fromUtf8(ex.what()), MB_OK | MB_ICONERROR, this);
        return;
    }
    // Reached only after a commit; the earlier returns leave the wizard open with its fields as
    // they were.
    NewPlan = plan;
    TFileManager::AddFile(path);
    accept();
}

// ---- pop-ups ----------------------------------------------------------------------------------

void TfrmNewReadingPlan::ShowPopupUnder(QWidget* popup, QWidget* link)
{
    // The cast is unchecked, so callers must pass a TPopupForm.
    auto* form = static_cast<TPopupForm*>(popup);
    const QPoint at = link->mapToGlobal(QPoint(0, link->height() + 2));
    // No screen is found when the point lies outside all of them; a fixed rectangle then serves
    // for the placing.
    QScreen* screen = QGuiApplication::screenAt(at);
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const QSize size = form->sizeHint().expandedTo(form->size());
    // With a right edge of 1919, a width of 400 and a link at 1700, x becomes 1517. The lower
    // limits are applied last, so a form too large for the screen keeps its top left corner in
    // view.
    int x = std::min(at.x(), work.right() - 2 - size.width());
    int y = std::min(at.y(), work.bottom() - 15 - size.height());
    form->Popup(this, std::max(x, work.left()), std::max(y, work.top()), size.width(), size.height());
}

void TfrmNewReadingPlan::ShowPreview(QWidget* link)
{
    delete m_preview;
    m_preview = new TfrmRPPreview(this);
    // Posted rather than called, so that the pop-up is not closed from inside its own click
    // handler.
    m_preview->OnCloseClicked = [this] {
        QCoreApplication::postEvent(this, new QEvent(ZvMessages::WM_CLOSE_PREVIEW_POPUP));
    };
    // The callback comes from the pop-up itself, so deletion is put off until control is back in
    // the event loop.
    m_preview->OnClose = [this](TPopupForm* sender) {
        if (sender == m_preview) {
            m_preview = nullptr;
            sender->deleteLater();
        }
    };
    const TPlanSchedule schedule = BuildSchedule();
    m_preview->LoadSchedule(schedule.Dates, schedule.Sessions);
    ShowPopupUnder(m_preview, link);
}

void TfrmNewReadingPlan::ShowAmounts()
{
    delete m_amounts;
    m_amounts = new TfrmMultiPassages(this);
    m_amounts->OnCloseClicked = [this] {
        QCoreApplication::postEvent(this, new QEvent(ZvMessages::WM_CLOSE_RANGES_POPUP));
    };
    m_amounts->OnClose = [this](TPopupForm* sender) {
        if (sender != m_amounts)
            return;
        // The amounts must be fetched before the pointer is cleared; the quick information is then
        // worked out from the new values.
        PassageAmounts = m_amounts->GetParams();
        m_amounts = nullptr;
        sender->deleteLater();
        UpdateQuickInfo();
    };
    m_amounts->LoadLines(PassageLines, PassageAmounts);
    ShowPopupUnder(m_amounts, lblReadEachTime->isVisible() ? static_cast<QWidget*>(lblReadEachTime)
                                                           : static_cast<QWidget*>(optReadEachTime));
}

bool TfrmNewReadingPlan::event(QEvent* e)
{
    if (e->type() == ZvMessages::WM_CLOSE_PREVIEW_POPUP) {
        // The pop-up may have closed between the posting of the event and its arrival, so the
        // pointer is tested.
        if (m_preview)
            m_preview->ClosePopup();
        return true;
    }
    if (e->type() == ZvMessages::WM_CLOSE_RANGES_POPUP) {
        if (m_amounts)
            m_amounts->ClosePopup();
        return true;
    }
    return QDialog::event(e);
}
