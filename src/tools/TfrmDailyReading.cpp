/*
 * Lists what each loaded reading plan offers for the current day and turns clicks on that list
 * into callbacks. RenderReadings asks the plans for their sessions and writes rows whose links
 * carry the plan, topic, session and passage as text; readerJump parses that text again and looks
 * everything up anew, so no row data outlives a rendering. Showing the window restores its
 * position, fills the list and starts a timer that refills it when the date changes; hiding it
 * stops the timer and stores the settings. The order of the two style enums must match the style
 * sheet built in SetupStyles.
 */
#include "TfrmDailyReading.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include "IToolsQuestions.h"
#include "RvBibleUtilOptions.h"
#include "RvReader.h"
#include "TLangManager.h"
#include "TModuleManager.h"
#include "TVolumeManager.h"
#include "WindowPositions.h"
#include "zvAppContext.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvLinkLabel.h"
#include "zvMessages.h"
#include "zvSettings.h"

// ---- links --------------------------------------------------------------------------------------

namespace DailyReadingLinks {

namespace {
// "." too: the kind of a link is the word before its first dot.
QByteArray Encode(const QString& value)
{
    // toPercentEncoding leaves the dot alone unless it is named in the third argument, so "a.b"
    // becomes "a%2Eb" only because of the ".*" here.
    return QUrl::toPercentEncoding(value, {}, ".*");
}
}

QString TLink::Value(const char* key) const
{
    // The first matching key wins and case does not matter. A missing key gives an empty string,
    // which callers that convert it with toInt see as 0.
    for (const auto& [k, v] : Query)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QByteArray PlanLink(const QString& planId, int topicId, int32_t sid)
{
    return "zv://" + Encode(planId) + "?tid=" + QByteArray::number(topicId) + "&popup=2&rpsid=" + QByteArray::number(sid);
}

QByteArray PassageLink(const QString& bible, const QString& passage, int32_t sid, const QString& planId)
{
    // An empty Bible name is written as a bare "*", for which readerJump passes a null volume.
    const QByteArray name = bible.isEmpty() ? QByteArray("*") : Encode(bible);
    // The passage as stored; anything else a file may hold there is written again in
    // storage form, so it cannot add to the link.
    static const QRegularExpression storageForm(QStringLiteral("^[0-9._-]+$"));
    const QByteArray id = storageForm.match(passage).hasMatch() ? passage.toLatin1()
                                                                : BcvrToStr(StrToBcvr(passage.toLatin1()));
    // The plan id travels along with the session number because rpsid means something only within
    // its plan; readerJump needs both to find the session again.
    return "zv://bible." + name + "?id=" + id + "&popup=2&rpsid=" + QByteArray::number(sid)
           + "&rpmodid=" + Encode(planId);
}

TLink Parse(const QByteArray& link)
{
    // The link is cut up while still encoded and its parts are decoded last. Decoding first would
    // let an encoded "&", "=", "?" or "#" inside a name act as a separator.
    TLink result;
    if (!link.startsWith("zv://"))
        return result;
    QByteArray rest = link.mid(5);
    // The fragment goes first, so a "?" behind a "#" does not start a query.
    if (const qsizetype hash = rest.indexOf('#'); hash >= 0)
        rest.truncate(hash);
    const qsizetype q = rest.indexOf('?');
    QByteArray name = q < 0 ? rest : rest.left(q);
    const QByteArray query = q < 0 ? QByteArray() : rest.mid(q + 1);
    // The kind is tested on the encoded name. A plan with the id "bible.x" arrives as "bible%2Ex"
    // and one called "[cmd]" as "%5Bcmd%5D", so both stay modules.
    if (name.startsWith("bible.")) {
        result.Kind = TKind::Bible;
        name = name.mid(6);
    } else if (name == "[cmd]") {
        result.Kind = TKind::Command;
    } else {
        result.Kind = TKind::Module;
    }
    result.Name = name == "*" ? QStringLiteral("*") : QString::fromUtf8(QByteArray::fromPercentEncoding(name));
    for (const QByteArray& pair : query.split('&')) {
        if (pair.isEmpty())
            continue;
        // Only the first "=" splits: "id=a=b" gives the key "id" with the value "a=b", and a pair
        // without "=" gets an empty value. Keys are kept undecoded.
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        result.Query.append({key, QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    if (result.Name.isEmpty())
        result.Kind = TKind::None;
    return result;
}

} // namespace DailyReadingLinks

// ---- the window ---------------------------------------------------------------------------------

namespace {

// The values are indexes into TextStyles as filled in SetupStyles, from 0 for the heading to 4 for
// the verse link. Adding or moving one means changing both places alike.
enum TTextStyle { tsHeading, tsPlanLink, tsNormal, tsSeparator, tsVerseLink };
// Indexes into ParaStyles in the same way. Only a heading or the first item of a row passes one;
// the later items of a row pass -1.
enum TParaStyle { psHeading, psIndented };

// Image 0: a session to read (an open book); image 1: a session done (a tick).
std::shared_ptr<const RvPicture> StateImage(bool done)
{
    // Both pictures are drawn once, at the first call, and then shared by the rows of every
    // rendering through the shared pointer.
    static const std::shared_ptr<const RvPicture> images[2] = {
        [] {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(0, 94, 203), 1.2));
            p.setBrush(QColor(214, 230, 250));
            p.drawRect(QRectF(1.5, 3.5, 6, 9));
            p.drawRect(QRectF(8.5, 3.5, 6, 9));
            return RvPicture::FromImage(image);
        }(),
        [] {
            QImage image(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(18, 140, 0), 2.2));
            p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
            return RvPicture::FromImage(image);
        }()};
    return images[done ? 1 : 0];
}

QPixmap TopPicture()
{
    // A white sheet with a green band across its top and three short slanting strokes, painted
    // here so that no image file has to be loaded.
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(18, 110, 0), 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(5, 8, 38, 34), 4, 4);
    p.fillRect(QRectF(6, 9, 36, 9), QColor(18, 110, 0));
    p.setPen(QPen(QColor(219, 91, 36), 2));
    for (int x : {14, 24, 34})
        p.drawLine(x, 28, x + 4, 32);
    return QPixmap::fromImage(image);
}

// Lives only during one RenderReadings call. Plan is borrowed from the module manager and must not
// be deleted or kept.
struct TPlanEntry {
    QString Name;
    TReadingPlan* Plan;
    TReadingPlanSession Session;
};

QString PassageDisplay(const QString& passage)
{
    // Only the visible text is collapsed to chapters; the link beside it keeps the passage as
    // stored. When collapsing or naming throws, the stored text is shown, so one odd passage does
    // not end the whole list.
    TBCVR r = StrToBcvr(passage.toLatin1());
    try {
        CollapseBcvrToChapters(r);
        return GlobalUtils::BcvrToDisplayText(r, 3);
    } catch (const std::exception&) {
        return passage;
    }
}

std::vector<TReadingPlan*> LoadedPlans()
{
    // Collected afresh for each rendering, since the pointers stay valid only while the module
    // manager holds the modules. Without a manager the list is empty and both groups show their
    // "none" text.
    std::vector<TReadingPlan*> plans;
    if (ModuleManager())
        for (const TModulePtr& m : ModuleManager()->Modules())
            if (auto* plan = dynamic_cast<TReadingPlan*>(m.get()))
                plans.push_back(plan);
    return plans;
}

} // namespace

// Read when the timer is started in showEvent, so a new value takes effect the next time the
// window is shown.
int TfrmDailyReading::DayCheckIntervalMs = 60 * 1000;

// Builds the controls but renders nothing: the list is filled by showEvent, when the window
// appears.
TfrmDailyReading::TfrmDailyReading(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window)
    , m_mainWindow(mainWindow)
{
    // No owner window: the readings have their own task-bar entry.
    setObjectName(QStringLiteral("frmDailyReading"));
    setWindowTitle(QStringLiteral("Daily Readings"));
    setMinimumSize(450, 350);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    imgTop = new QLabel(pnlTop);
    imgTop->setObjectName(QStringLiteral("imgTop"));
    imgTop->setPixmap(TopPicture());
    imgTop->setFixedSize(48, 48);
    auto* titles = new QVBoxLayout;
    lblTitle = FormUtils::MakeLabel(pnlTop, "lblTitle", QStringLiteral("Today's Reading"), false, true);
    lblSubtitle = FormUtils::MakeLabel(
        pnlTop, "lblSubtitle",
        QStringLiteral("Click on a link to jump to the reading plan. Click on a Verse Range to start reading immediately!"),
        true);
    titles->addWidget(lblTitle);
    titles->addWidget(lblSubtitle);
    lblDate = FormUtils::MakeLabel(pnlTop, "lblDate", QString());
    lblDate->setAlignment(Qt::AlignRight | Qt::AlignTop);
    top->addWidget(imgTop, 0, Qt::AlignTop);
    top->addLayout(titles, 1);
    top->addWidget(lblDate, 0, Qt::AlignTop);
    layout->addWidget(pnlTop);
    reader = new RvReader(this);
    reader->setObjectName(QStringLiteral("reader"));
    reader->setFrameShape(QFrame::NoFrame);
    layout->addWidget(reader, 1);
    lblNewPlan = new TLinkLabel(QStringLiteral("Create a new Bible Reading Plan"), this, "lblNewPlan");
    layout->addWidget(lblNewPlan);
    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 6, 0);
    chkShowUnreadOnly = new QCheckBox(QStringLiteral("Show unread only"), pnlBottom);
    chkShowUnreadOnly->setObjectName(QStringLiteral("chkShowUnreadOnly"));
    chkShowUnreadOnly->setChecked(true);
    cmdOptions = FormUtils::MakeButton(pnlBottom, "cmdOptions", QStringLiteral("Startup options..."));
    cmdClose = FormUtils::MakeButton(pnlBottom, "cmdClose", QStringLiteral("Close"));
    bottom->addWidget(chkShowUnreadOnly);
    bottom->addStretch();
    bottom->addWidget(cmdOptions);
    bottom->addWidget(cmdClose);
    layout->addWidget(pnlBottom);
    SetupStyles();
    reader->OnJump = [this](RvPart&, int, const QByteArray& tag) { readerJump(tag); };
    // clicked reports the user's action only, unlike toggled. The setChecked call further down
    // therefore changes the box without starting a rendering.
    connect(chkShowUnreadOnly, &QCheckBox::clicked, this, [this] { RenderReadings(); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
    connect(lblNewPlan, &TLinkLabel::clicked, this, [this] { AskForNewPlan(); });
    connect(cmdOptions, &QPushButton::clicked, this, [this] { ShowOptions(); });
    // Created idle; showEvent starts it and hideEvent stops it, so a hidden window does no
    // periodic work.
    m_dayTimer = new QTimer(this);
    connect(m_dayTimer, &QTimer::timeout, this, [this] { CheckDayChange(); });
    if (LangManager())
        LangManager()->AddForm(this);
    chkShowUnreadOnly->setChecked(ReadConfigBool("show.unread.only", Section, true));
    ApplyOnTop();
}

TfrmDailyReading::~TfrmDailyReading() = default;

void TfrmDailyReading::SetupStyles()
{
    auto sheet = std::make_shared<RvStyleSheet>();
    const QString font = QApplication::font().family();
    auto text = [&font](int sizePt, RvColor colour, bool link) {
        RvTextStyle s;
        s.fontName = font;
        // Sizes are given in points and stored in half points: 11 becomes 22.
        s.sizeHalfPt = sizePt * 2;
        s.color = colour;
        s.jump = link;
        s.hoverUnderline = link;
        return s;
    };
    // In the order of TTextStyle. The two entries made with true are the plan link and the verse
    // link; the others do not react to clicks.
    sheet->TextStyles = {text(11, RvRgb(18, 110, 0), false), text(8, RvRgb(0, 94, 203), true),
                         text(8, RvSysWindowText, false), text(10, RvRgb(219, 91, 36), false),
                         text(8, RvRgb(66, 156, 255), true)};
    RvParaStyle heading;
    heading.spaceBefore = 15;
    RvParaStyle indented;
    // A hanging indent: the first line, with its picture, starts 20 to the left of the wrapped
    // lines, which begin at 25.
    indented.firstIndent = -20;
    indented.leftIndent = 25;
    indented.spaceBefore = 4;
    indented.lineSpacing = 110;
    sheet->ParaStyles = {heading, indented};
    reader->Document().SetStyleSheet(sheet);
}

void TfrmDailyReading::RenderReadings()
{
    // Noted before the plans are asked. If midnight passes while the list is being filled, the
    // recorded day is the old one and the next timer check renders again.
    m_renderedDay = TReadingPlan::Now().date();
    UpdateDateLabel();
    RvPart& doc = reader->Document().Main();
    reader->Clear();
    // Compares by character code, so "Z" comes before "a". Together with the stable sort, plans of
    // equal name keep the module manager's order.
    auto byName = [](const TPlanEntry& a, const TPlanEntry& b) { return a.Name < b.Name; };
    auto addPlans = [&](std::vector<TPlanEntry>& entries, int topic, const char* noneKey) {
        std::stable_sort(entries.begin(), entries.end(), byName);
        if (entries.empty()) {
            doc.AddText(Translate(noneKey), tsNormal, psIndented);
            return;
        }
        for (const TPlanEntry& e : entries) {
            doc.AddPicture(StateImage(e.Session.Done), psIndented);
            doc.AddText(QStringLiteral(" "), tsNormal, -1);
            doc.AddText(e.Name, tsPlanLink, -1, DailyReadingLinks::PlanLink(e.Plan->Id, topic, e.Session.Sid));
            // A session without passages ends its row at the plan name, with no separator left
            // hanging behind it.
            if (e.Session.Passages.empty())
                continue;
            doc.AddText(QStringLiteral(" | "), tsSeparator, -1);
            const QString bible = e.Plan->GetDefaultModuleId();
            for (size_t i = 0; i < e.Session.Passages.size(); ++i) {
                const QString& passage = e.Session.Passages[i];
                doc.AddText(PassageDisplay(passage), tsVerseLink, -1,
                            DailyReadingLinks::PassageLink(bible, passage, e.Session.Sid, e.Plan->Id));
                // Separators stand only between passages: three passages get two here, besides the
                // one after the plan name.
                if (i + 1 < e.Session.Passages.size())
                    doc.AddText(QStringLiteral(" | "), tsSeparator, -1);
            }
        }
    };
    const bool unreadOnly = chkShowUnreadOnly->isChecked();
    std::vector<TPlanEntry> dated, undated;
    for (TReadingPlan* plan : LoadedPlans()) {
        if (plan->HasCalendar()) {
            TReadingPlanSession today = plan->GetTodaySession();
            // Sid 0 means that the calendar has no session for today. The entry is replaced by the
            // empty session with its plan filled in, and its plan link then carries rpsid=0.
            if (today.Sid == 0) {
                today = EmptyReadingPlanSession;
                today.Plan = plan;
            }
            if (!(unreadOnly && today.Done))
                dated.push_back({plan->GetDisplayName(), plan, today});
        } else {
            // A plan without a calendar appears only while it has an unfinished session, whatever
            // the check box says; a finished one is left out of this group.
            const TReadingPlanSession next = plan->GetFirstOpenSession();
            if (next.Sid != 0)
                undated.push_back({plan->GetDisplayName(), plan, next});
        }
    }
    doc.AddText(Translate("rc_dr_rdp_for_today"), tsHeading, psHeading);
    // The numbers 1 and 2 become the tid of the plan links, and readerJump hands them to
    // OnBookTopicClick as the topic to open.
    addPlans(dated, 1, "rc_dr_no_readings");
    doc.AddText(Translate("rc_dr_rdp_no_cal"), tsHeading, psHeading);
    addPlans(undated, 2, "rc_dr_no_more");
    reader->Format();
}

void TfrmDailyReading::readerJump(const QByteArray& link)
{
    using namespace DailyReadingLinks;
    // Everything comes from the link text, and modules are looked up at the time of the click,
    // since they may have changed after the rendering.
    const TLink parsed = Parse(link);
    switch (parsed.Kind) {
    case TKind::None:
        return;
    case TKind::Command:
        if (parsed.Value("cmd") == QLatin1String("newrdp"))
            AskForNewPlan();
        return;
    case TKind::Module: {
        // A plan that has been removed meanwhile gives null here, and the click does nothing.
        TModule* module = ModuleManager() ? ModuleManager()->FindById(parsed.Name).get() : nullptr;
        if (module && OnBookTopicClick)
            OnBookTopicClick(this, module, parsed.Value("tid").toInt(), QStringLiteral("bkm-today"));
        return;
    }
    case TKind::Bible: {
        // A single reference has no end, so its start serves as both. The range is then widened to
        // whole verses before the indexes are taken; a passage that fails in any of these steps
        // ends the click without a callback.
        TBCVR range = StrToBcvr(parsed.Value("id").toLatin1());
        int first = 0, last = 0;
        try {
            if (range.Last == 0)
                range.Last = range.First;
            ExpandBcvrToVerses(range);
            first = BcvToVerseIndex(range.First);
            last = BcvToVerseIndex(range.Last);
        } catch (const std::exception&) {
            return;
        }
        // Stays null for "*" and also for a named Bible that is not found, so the handler gets
        // "any Bible" in both cases.
        TVolume* volume = nullptr;
        if (parsed.Name != QLatin1String("*") && VolumeManager())
            volume = VolumeManager()->FindByFileName(parsed.Name);
        // A plan that is gone gives its verses without a session.
        TReadingPlanSession session = EmptyReadingPlanSession;
        const QString planId = parsed.Value("rpmodid");
        if (ModuleManager() && !planId.isEmpty())
            if (auto* plan = dynamic_cast<TReadingPlan*>(ModuleManager()->FindById(planId, mkReadingPlan).get()))
                session = plan->GetSession(parsed.Value("rpsid").toInt());
        // An index of 0 or less is not a verse to open, so the handler is not called.
        if (first > 0 && OnBookVerseClick)
            OnBookVerseClick(this, first, last, volume, session);
        return;
    }
    }
}

void TfrmDailyReading::AskForNewPlan()
{
    // Posted rather than sent: the click is finished before the main window reacts, and Qt's event
    // queue takes over the event object. m_mainWindow is a QPointer and turns null when that
    // window is destroyed.
    if (m_mainWindow)
        QCoreApplication::postEvent(m_mainWindow, new QEvent(ZvMessages::WM_NEW_READING_PLAN));
}

void TfrmDailyReading::UpdateDateLabel()
{
    // The date comes from the plans' clock, so it agrees with the sessions listed below it; only
    // its format follows the system.
    lblDate->setText(QLocale::system().toString(TReadingPlan::Now().date(), QLocale::LongFormat));
}

void TfrmDailyReading::CheckDayChange()
{
    // Left open overnight: the window shows the new day's readings.
    if (isVisible() && TReadingPlan::Now().date() != m_renderedDay)
        RenderReadings();
}

void TfrmDailyReading::ApplyOnTop()
{
    // The early return matters because changing a window flag hides a visible window; without it,
    // each accepted options dialog would make the window flicker.
    const bool onTop = ReadConfigBool("ontop", Section, false);
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Read before the flag changes, since setWindowFlag hides the window. Hiding and showing it
    // again also run hideEvent and showEvent, which save and restore the position and render anew.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown)
        show();
}

bool TfrmDailyReading::ShowOptions()
{
    TfrmDROptions options(this);
    options.LoadSettings(QString::fromLatin1(Section));
    // With a questions service the dialog is run through it; without one it runs by itself. Either
    // way only Accepted counts as a change.
    IToolsQuestions* questions = FindService<IToolsQuestions>();
    const int result = questions ? questions->RunDialog(options) : options.exec();
    if (result != QDialog::Accepted)
        return false;
    // Reads the setting back from the configuration instead of asking the dialog, so it has to
    // come after the dialog has closed.
    ApplyOnTop();
    return true;
}

void TfrmDailyReading::showEvent(QShowEvent* e)
{
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. They are skipped so that the window does not jump back to its stored position.
    QWidget::showEvent(e);
    if (e->spontaneous())
        return;
    if (TTntMemIniFileEx* ini = GetConfig()) {
        LoadFormPos(this, ini, Section, false);
        ini->WriteIsoDate(QString::fromLatin1(Section), QStringLiteral("last.displayed"),
                          ZvDate::FromQDate(TReadingPlan::Now().date()));
    }
    // Outside the configuration block: the list is filled and the timer runs even when there is no
    // configuration to read or write.
    RenderReadings();
    m_dayTimer->start(DayCheckIntervalMs);
}

void TfrmDailyReading::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (e->spontaneous())
        return;
    m_dayTimer->stop();
    if (TTntMemIniFileEx* ini = GetConfig()) {
        // The check box is stored only here, when the window is hidden, and read back only by the
        // constructor; clicking it changes just the list.
        ini->WriteBool(QString::fromLatin1(Section), QStringLiteral("show.unread.only"), chkShowUnreadOnly->isChecked());
        SaveFormPos(this, ini, Section);
    }
}

void TfrmDailyReading::closeEvent(QCloseEvent* e)
{
    // Closing only hides: the window lives as long as the program.
    e->ignore();
    // Goes through hideEvent, so closing the window stores the same settings as the Close button
    // does.
    hide();
}
