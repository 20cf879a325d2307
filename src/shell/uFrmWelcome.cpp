// The first-run layout chooser: tabs, description, Preview, Go and the close rules.
#include "TDropShadow.h"
#include "uFrmWelcome.h"
#include <algorithm>
#include <utility>
#include <QShowEvent>
#include <QBuffer>
#include <QCloseEvent>
#include <QCursor>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include "RvReader.h"
#include "TLangManager.h"
#include "TMainReaderForm.h"
#include "WindowPositions.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"

bool TfrmWelcome::PreviewHintShown = false;

namespace {
constexpr int TabTop = 66;
constexpr int TabWidth = 100;
constexpr int TabHeight = 88;
constexpr int TabHighlightBottom = 161;
const QPoint ScreenshotPlace(40, 175);

QString PngDataUrl(const QPixmap& pixmap)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}
}  // namespace

// ---- the picture labels ----

TWelcomePictureLabel::TWelcomePictureLabel(const QString& name, const QPixmap& picture, QWidget* parent)
    : QLabel(parent), m_picture(picture)
{
    setObjectName(name);
    // The caption sits in the lower part, under the picture.
    setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

void TWelcomePictureLabel::SetPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void TWelcomePictureLabel::paintEvent(QPaintEvent* e)
{
    {
        QPainter p(this);
        p.drawPixmap((width() - m_picture.width()) / 2, 4, m_picture);
    }
    QLabel::paintEvent(e);
}

void TWelcomePictureLabel::enterEvent(QEnterEvent* e)
{
    QLabel::enterEvent(e);
    Q_EMIT entered();
}

void TWelcomePictureLabel::leaveEvent(QEvent* e)
{
    QLabel::leaveEvent(e);
    Q_EMIT left();
}

void TWelcomePictureLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT released();
}

// ---- the close button ----

TWelcomeCloseButton::TWelcomeCloseButton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cmdClose"));
    setFixedSize(24, 22);
}

int TWelcomeCloseButton::PictureIndex() const
{
    return m_pressed && m_hot ? 2 : m_hot ? 1 : 0;
}

void TWelcomeCloseButton::enterEvent(QEnterEvent*)
{
    m_hot = true;
    update();
}

void TWelcomeCloseButton::leaveEvent(QEvent*)
{
    m_hot = false;
    update();
}

void TWelcomeCloseButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_pressed = true;
    update();
}

void TWelcomeCloseButton::mouseReleaseEvent(QMouseEvent* e)
{
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    update();
    if (click)
        Q_EMIT clicked();
}

// ---- the window ----

TfrmWelcome::TfrmWelcome(TMainReaderForm* main)
    : QDialog(main, Qt::Dialog | Qt::FramelessWindowHint), m_main(main)
{
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("Welcome"));
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);
    // Frameless: where a compositor runs a shadow sets it off the main window.
    new TDropShadow(this, 10, 40);
    BuildControls();
    if (LangManager())
        LangManager()->AddForm(this, [this] {
            if (TWelcomePictureLabel* tab = TabOf(m_profile))
                ShowDescription(tab);
        });
    // The fields start as a new window's, with the first tab chosen.
    m_profile = ProfileBeginner;
    m_previewed = false;
    m_savedLayout.clear();
    TabEntered(lblTabBeginner);
}

TfrmWelcome::~TfrmWelcome()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
}

void TfrmWelcome::BuildControls()
{
    lblTitle = new QLabel(QStringLiteral("Welcome to Zelvora!"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(14, 0, 600, 35);
    lblTitle->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14pt;"));
    lblTitle2 = new QLabel(QStringLiteral("Choose the arrangement of the views you would like to start with:"), this);
    lblTitle2->setObjectName(QStringLiteral("lblTitle2"));
    lblTitle2->setGeometry(40, 38, 700, 24);
    lblTitle2->setStyleSheet(QStringLiteral("color: #123086; font-size: 10pt;"));
    // A press on a title moves the window as a press on the background does.
    for (QLabel* title : {lblTitle, lblTitle2})
        title->setAttribute(Qt::WA_TransparentForMouseEvents);

    imgTab = new QLabel(this);
    imgTab->setObjectName(QStringLiteral("imgTab"));
    imgTab->setPixmap(WelcomeTabHighlight(QSize(TabWidth + 10, TabHighlightBottom - TabTop + 4)));
    imgTab->resize(imgTab->pixmap().size());
    imgTab->move(40, TabHighlightBottom - imgTab->height());

    struct TTab {
        TWelcomePictureLabel** label;
        const char* name;
        const char* caption;
        int profile;
        QLabel** screenshot;
        const char* screenshotName;
    } const tabs[] = {
        {&lblTabBeginner, "lblTabBeginner", "Beginner", ProfileBeginner, &imgSSBeginner, "imgSSBeginner"},
        {&lblTabBasic, "lblTabBasic", "Basic", ProfileBasic, &imgSSBasic, "imgSSBasic"},
        {&lblTabDefault, "lblTabDefault", "Default", ProfileDefault, &imgSSDefault, "imgSSDefault"},
    };
    int left = 45;
    for (const TTab& t : tabs) {
        auto* tab = new TWelcomePictureLabel(QString::fromLatin1(t.name), WelcomeTabPicture(t.profile), this);
        tab->setText(QString::fromLatin1(t.caption));
        tab->setProperty("profile", t.profile);
        tab->setGeometry(left, TabTop, TabWidth, TabHeight);
        left += TabWidth + 20;
        connect(tab, &TWelcomePictureLabel::entered, this, [this, tab] { TabEntered(tab); });
        *t.label = tab;
        auto* shot = new QLabel(this);
        shot->setObjectName(QString::fromLatin1(t.screenshotName));
        shot->setPixmap(WelcomeScreenshot(t.profile));
        shot->resize(shot->pixmap().size());
        shot->move(ScreenshotPlace);
        shot->hide();
        *t.screenshot = shot;
    }

    rvD = new RvReader(this);
    rvD->setObjectName(QStringLiteral("rvD"));
    rvD->setGeometry(320, 175, ClientWidth - 320 - 30, 320);
    rvD->setFrameShape(QFrame::NoFrame);
    rvD->viewport()->setAutoFillBackground(false);
    rvD->setStyleSheet(QStringLiteral("background: transparent;"));

    lblPreview = new TWelcomePictureLabel(QStringLiteral("lblPreview"), WelcomeButtonPicture(false), this);
    lblPreview->setText(QStringLiteral("Preview"));
    lblPreview->setGeometry(470, 510, 100, 76);
    lblGo = new TWelcomePictureLabel(QStringLiteral("lblGo"), WelcomeButtonPicture(true), this);
    lblGo->setText(QStringLiteral("Go!"));
    lblGo->setGeometry(585, 510, 100, 76);
    imgBHL = new QLabel(this);
    imgBHL->setObjectName(QStringLiteral("imgBHL"));
    imgBHL->setPixmap(WelcomeButtonHighlight(lblGo->size()));
    imgBHL->resize(lblGo->size());
    imgBHL->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgBHL->hide();
    for (TWelcomePictureLabel* button : {lblPreview, lblGo}) {
        connect(button, &TWelcomePictureLabel::entered, this, [this, button] { ButtonEntered(button); });
        connect(button, &TWelcomePictureLabel::left, imgBHL, &QWidget::hide);
    }
    connect(lblPreview, &TWelcomePictureLabel::released, this, &TfrmWelcome::Preview);
    connect(lblGo, &TWelcomePictureLabel::released, this, &TfrmWelcome::Go);
    timerButtons = new QTimer(this);
    timerButtons->setObjectName(QStringLiteral("timerButtons"));
    timerButtons->setInterval(100);
    connect(timerButtons, &QTimer::timeout, this, &TfrmWelcome::ButtonsTimer);

    lblCancel = new QLabel(this);
    lblCancel->setObjectName(QStringLiteral("lblCancel"));
    lblCancel->setText(QStringLiteral("Cancel"));
    lblCancel->setCursor(Qt::PointingHandCursor);
    lblCancel->setStyleSheet(QStringLiteral("color: #2246A4; text-decoration: underline;"));
    lblCancel->setGeometry(705, 590, 90, 18);
    lblCancel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCancel->installEventFilter(this);

    cmdClose = new TWelcomeCloseButton(this);
    cmdClose->move(ClientWidth - cmdClose->width() - 6, 6);
    connect(cmdClose, &TWelcomeCloseButton::clicked, this, [this] { CloseWindow(); });
}

TWelcomePictureLabel* TfrmWelcome::TabOf(int profile) const
{
    for (TWelcomePictureLabel* tab : {lblTabBeginner, lblTabBasic, lblTabDefault})
        if (tab && tab->property("profile").toInt() == profile)
            return tab;
    return nullptr;
}

void TfrmWelcome::TabEntered(TWelcomePictureLabel* tab)
{
    imgTab->move(tab->x() - 5, imgTab->y());
    m_profile = tab->property("profile").toInt();
    imgSSBeginner->setVisible(tab == lblTabBeginner);
    imgSSBasic->setVisible(tab == lblTabBasic);
    imgSSDefault->setVisible(tab == lblTabDefault);
    ShowDescription(tab);
}

QByteArray TfrmWelcome::DescriptionHtml(const QString& source, const QString& caption)
{
    // The caption goes into HTML: a translator's "<" or "&" must stay text.
    QString html;
    if (!SafeFormat(source, {caption.trimmed().toHtmlEscaped()}, html))
        html = source;
    // Pictures come from the window's own collection by name; any other picture (a file,
    // an address) is left out, as is a name the collection lacks.
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression src(QStringLiteral("\\bsrc\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = img.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const QString element = m.captured();
        const QRegularExpressionMatch s = src.match(element);
        QString name = s.captured(2) + s.captured(3) + s.captured(4);
        const auto picture = Images().constFind(name.trimmed());
        if (!s.hasMatch() || picture == Images().constEnd())
            continue;
        QString replaced = element;
        replaced.replace(s.capturedStart(), s.capturedLength(),
                         QStringLiteral("src=\"") + PngDataUrl(*picture) + u'"');
        out += replaced;
    }
    out += html.mid(from);
    return out.toUtf8();
}

void TfrmWelcome::ShowDescription(TWelcomePictureLabel* tab)
{
    static const QByteArray sections[] = {"welcome-begginner-description", "welcome-basic-description",
                                          "welcome-default-description"};
    const int index = tab == lblTabBeginner ? 0 : tab == lblTabBasic ? 1 : 2;
    rvD->Clear();
    RvHtmlOptions options;
    options.defaultFont = font().family();
    options.defaultSizePt = 10;
    rvD->AddHtml(DescriptionHtml(QString::fromUtf8(TranslateSection(sections[index])), tab->text()), options);
    for (RvParaStyle& style : rvD->Style().ParaStyles) {
        style.spaceAfter = 5;
        style.lineSpacingType = RvLineSpacing::Percent;
        style.lineSpacing = 120;
    }
    rvD->Format();
}

void TfrmWelcome::ButtonEntered(TWelcomePictureLabel* button)
{
    imgBHL->move(button->pos());
    imgBHL->show();
    imgBHL->raise();
    timerButtons->start();
}

void TfrmWelcome::ButtonsTimer()
{
    // A leave event can be missed when the pointer leaves fast or the window moves.
    const QPoint at = mapFromGlobal(QCursor::pos());
    if (!lblPreview->geometry().contains(at) && !lblGo->geometry().contains(at)) {
        imgBHL->hide();
        timerButtons->stop();
    }
}

void TfrmWelcome::Preview()
{
    if (m_firstRun && !PreviewHintShown) {
        PreviewHintShown = true;
        AppMessageBox(Translate("rc_welcome_preview"), MB_OK | MB_ICONINFORMATION, this);
    }
    m_previewed = true;
    m_main->ApplyLayoutById(m_profile, true);
}

void TfrmWelcome::Go()
{
    m_main->ApplyLayoutById(m_profile, false);
    // The chosen arrangement stays: nothing is restored on the way out.
    m_closing = true;
    hide();
    done(Accepted);
    if (m_firstRun)
        AppMessageBox(Translate("rc_welcome_info"), MB_OK | MB_ICONINFORMATION, m_main);
}

bool TfrmWelcome::CloseWindow()
{
    if (m_closing)
        return true;
    if (m_firstRun && AppMessageBox(Translate("rc_welcome_cancel"), MB_YESNO | MB_ICONQUESTION, this) != IDYES)
        return false;
    m_closing = true;
    if (m_previewed && !m_savedLayout.isEmpty())
        m_main->ApplyLayout(m_savedLayout);
    done(Rejected);
    return true;
}

void TfrmWelcome::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A window brought back from minimized gets a show event of the window system: the
    // arrangement it would capture then may be a preview, and the user's place stays.
    if (e->spontaneous())
        return;
    QFont link = lblCancel->font();
    link.setPointSizeF(font().pointSizeF());
    lblCancel->setFont(link);
    m_closing = false;
    m_escapePressed = false;
    m_savedLayout = m_main->CaptureLayout();
    PlaceOverMainWindow();
}

void TfrmWelcome::PlaceOverMainWindow()
{
    // Centred on the main window and kept on the screen under the pointer (where the
    // user looks), else on the main window's screen.
    QRect r(QPoint(0, 0), size());
    r.moveCenter(m_main->frameGeometry().center());
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = m_main->screen() ? m_main->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
        r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
    }
    move(r.topLeft());
}

void TfrmWelcome::keyPressEvent(QKeyEvent* e)
{
    // Esc closes on its release, after the close rules; the dialog's own Esc would skip them.
    if (e->key() == Qt::Key_Escape) {
        m_escapePressed = true;
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmWelcome::keyReleaseEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && !e->isAutoRepeat()) {
        e->accept();
        // Only an Esc pressed here closes: the release of the Esc that answered the
        // close question (pressed in that box) comes here too, and must not ask again.
        if (std::exchange(m_escapePressed, false))
            CloseWindow();
        return;
    }
    QDialog::keyReleaseEvent(e);
}

bool TfrmWelcome::MovesTheWindow(const QPoint& pos) const
{
    // Only the background and the titles move the window: a press on a tab, a button or
    // the description belongs to it, also when the control lets the press through.
    QWidget* under = childAt(pos);
    return !under || under == lblTitle || under == lblTitle2;
}

void TfrmWelcome::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && MovesTheWindow(e->position().toPoint())) {
        m_pressed = true;
        m_pressAt = e->globalPosition().toPoint();
        e->accept();
        return;
    }
    QDialog::mousePressEvent(e);
}

void TfrmWelcome::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_pressed || !(e->buttons() & Qt::LeftButton)) {
        m_pressed = m_moving = false;
        QDialog::mouseMoveEvent(e);
        return;
    }
    const QPoint at = e->globalPosition().toPoint();
    if (!m_moving) {
        // The move starts with the drag, not the press: a tap (press and release at once)
        // would otherwise hand the window to the system's move, which then follows the
        // pointer until the next click.
        if ((at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        if (windowHandle() && windowHandle()->startSystemMove()) {
            m_pressed = false;
            return;
        }
        // Without the system's move (some window systems, offscreen) the window follows
        // the pointer itself.
        m_moving = true;
        m_moveOffset = m_pressAt - pos();
    }
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    move(KeepOnScreen(at - m_moveOffset, size(), screens).topLeft());
}

void TfrmWelcome::mouseReleaseEvent(QMouseEvent* e)
{
    m_pressed = m_moving = false;
    QDialog::mouseReleaseEvent(e);
}

void TfrmWelcome::closeEvent(QCloseEvent* e)
{
    if (m_closing) {
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
    CloseWindow();
}

bool TfrmWelcome::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lblCancel && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        CloseWindow();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
