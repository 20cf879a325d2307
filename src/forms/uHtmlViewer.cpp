/*
 * Shows a text of unknown format, together with a module's version, identifier and path, in one
 * reusable window. The raw bytes are sorted into HTML, RTF or plain text, loaded into a reader
 * view, formatted, and then given their item links. The loading steps work on whatever view they
 * are passed, so other windows can use them for their own readers. The single window belongs to
 * its owner and may vanish with it, which is why it is tracked by a guarded pointer.
 */
#include "uHtmlViewer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSizeGrip>
#include <QPointer>
#include <QVBoxLayout>
#include "RvReader.h"
#include "TLangManager.h"
#include "TdataMod.h"
#include "zvEncoding.h"
#include "zvExternalLinks.h"
#include "zvFilters.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

namespace {

// Owned by its owner window (gone with it), so the pointer follows it.
QPointer<TfrmHtmlViewer> g_instance;

// The frame that makes a bare RTF body a document: Arial, 10 points, the usual colours.
constexpr char RtfFrame[] =
    "{\\rtf1\\ansi\\ansicpg0\\uc1\\deff0\\deflang0\\deflangfe0{\\fonttbl{\\f0\\fnil\\fcharset1 Arial;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
    "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;"
    "\\red0\\green0\\blue128;\\red0\\green128\\blue128;\\red0\\green128\\blue0;\\red128\\green0\\blue128;"
    "\\red128\\green0\\blue0;\\red128\\green128\\blue0;\\red128\\green128\\blue128;\\red192\\green192\\blue192;}"
    "\\uc1\\pard\\fi0\\li0\\ql\\ri0\\sb0\\sa0\\itap0 \\plain \\f0\\fs20 ";

// HTML written in a Windows code page says so in its meta element ("charset=win1253");
// the HTML reader takes UTF-8.
QByteArray HtmlToUtf8(const QByteArray& text)
{
    // The digits must follow "win" directly: "charset=win1253" yields 1253, while
    // "charset=windows-1253" does not match and the text stays as it is.
    static const QRegularExpression charset(QStringLiteral("<\\s*meta\\s*.*charset\\s*=\\s*\"?win(\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the search works whatever encoding the bytes are
    // in.
    const QRegularExpressionMatch m = charset.match(QString::fromLatin1(text));
    bool ok = false;
    const int codePage = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
    // The upper bound protects the cast below: 66789 would wrap round to 1253 and pick a wrong
    // code page. Too many digits for an int leave ok false and end here too.
    if (!ok || codePage <= 0 || codePage > 0xFFFF)
        return text;
    try {
        return GlobalUtils::AnsiToUtf8(text, uint16_t(codePage));
    } catch (const std::exception&) {
        // A code page this system does not know: the text is read as it stands.
        return text;
    }
}

} // namespace

// A hidden window moves to the new owner; a visible one stays where it is. The flags are passed
// along because setParent() without them would turn the dialog into a plain child inside the
// owner.
TfrmHtmlViewer* TfrmHtmlViewer::EnsureCreated(QWidget* owner)
{
    if (!g_instance)
        g_instance = new TfrmHtmlViewer(owner);
    else if (owner && g_instance->parentWidget() != owner && !g_instance->isVisible())
        g_instance->setParent(owner, g_instance->windowFlags());
    return g_instance;
}

TfrmHtmlViewer* TfrmHtmlViewer::Instance()
{
    return g_instance;
}

// If the owner already took the window with it, the guarded pointer is null and the delete does
// nothing.
void TfrmHtmlViewer::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmHtmlViewer::TfrmHtmlViewer(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmHtmlViewer"));
    setWindowTitle(QStringLiteral("Information"));
    setSizeGripEnabled(false);

    reader = new RvReader(this);
    reader->setObjectName(QStringLiteral("reader"));
    reader->OnReadHyperlink = dataMod().ReadHyperlinkHook();
    // Key presses of the reader reach eventFilter() through this.
    reader->installEventFilter(this);

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("pnlBottom"));
    auto label = [bottom](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, bottom);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblVerInfo = label("lblVerInfo", QStringLiteral("New version features:"));
    lblModuleVersion = label("lblModuleVersion", QStringLiteral("Version:"));
    lblVer = label("lblVer", QString());
    lblIdentifier = label("lblIdentifier", QStringLiteral("Identifier:"));
    lblID = label("lblID", QString());
    lblFilePath = label("lblFilePath", QStringLiteral("File path:"));
    for (QLabel* value : {lblVer, lblID}) {
        // Plain text shows the values literally, even when one contains characters that look like
        // markup.
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    txtPath = new QLineEdit(bottom);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setReadOnly(true);
    cmdClose = new QPushButton(QStringLiteral("Close"), bottom);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    // The captions share one column, so the values start right of the widest caption in
    // every language; the path ends 5 pixels before Close, which keeps 10 from the edge.
    auto* grid = new QGridLayout(bottom);
    grid->setContentsMargins(8, 4, 10, 4);
    grid->setHorizontalSpacing(5);
    grid->addWidget(lblVerInfo, 0, 0, 1, 2);
    grid->addWidget(lblModuleVersion, 1, 0);
    grid->addWidget(lblVer, 1, 1);
    grid->addWidget(lblIdentifier, 2, 0);
    grid->addWidget(lblID, 2, 1);
    grid->addWidget(lblFilePath, 3, 0);
    grid->addWidget(txtPath, 3, 1);
    grid->addWidget(cmdClose, 3, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch gives the reader the spare height when the window grows; the bottom panel does
    // not share in it.
    layout->addWidget(reader, 1);
    layout->addWidget(bottom);
    auto* grip = new QSizeGrip(this);
    layout->addWidget(grip, 0, Qt::AlignBottom | Qt::AlignRight);
    resize(560, 460);
    if (LangManager())
        LangManager()->AddForm(this);
}

// Without a view the window's own reader is used and emptied first. A view that is passed in is
// not cleared here, so that is up to the caller.
void TfrmHtmlViewer::LoadText(const QByteArray& text, RvReader* view)
{
    if (!view) {
        view = reader;
        view->Clear();
    }
    LoadTextInto(*view, text);
}

void TfrmHtmlViewer::LoadTextInto(RvReader& view, QByteArray text)
{
    AddInfoText(view, std::move(text));
    // Links are installed last, once the text is loaded and formatted.
    InstallItemLinks(view, TItemLinkRule{});
}

// The order of the tests matters: HTML tags win, then RTF control words, and what is left counts
// as plain text.
void TfrmHtmlViewer::AddInfoText(RvReader& view, QByteArray text)
{
    if (Filters::HasHtmlTags(text)) {
        // A hook the view already has is kept; only a view without one gets the shared hook.
        if (!view.OnReadHyperlink)
            view.OnReadHyperlink = dataMod().ReadHyperlinkHook();
        view.AddHtml(HtmlToUtf8(text));
    } else if (text.contains("\\par") || text.contains("\\b") || text.contains("\\rtf")) {
        // A fragment with control words but no header gets the frame in front. The frame leaves
        // its outermost group open, so the added brace closes the document.
        if (!text.contains("\\rtf"))
            text = QByteArray(RtfFrame) + text + '}';
        view.LoadRtf(text);
    } else {
        text.replace("\r\n", " ");
        // One pass only shortens a run of spaces, four to two for example, so it repeats until
        // single ones are left. Line breaks became spaces just before, so an empty line between
        // two words also ends up as one space.
        while (text.contains("  "))
            text.replace("  ", " ");
        view.Document().Main().AddText(QString::fromUtf8(text), 0, 0);
    }
    view.Format();
}

void TfrmHtmlViewer::LoadReference(const QByteArray& text)
{
    // A reference names something outside the text (another module's entry); the window
    // has nothing to look it up in and keeps what it shows.
    Q_UNUSED(text);
}

void TfrmHtmlViewer::ShowModuleDetails(const QString& version, const QString& id, const QString& path)
{
    lblVerInfo->hide();
    // The casts are needed because the braced list must have one element type, and it mixes labels
    // with a line edit.
    for (QWidget* w : {static_cast<QWidget*>(lblModuleVersion), static_cast<QWidget*>(lblVer),
                       static_cast<QWidget*>(lblFilePath), static_cast<QWidget*>(txtPath)})
        w->show();
    lblVer->setText(version);
    lblID->setText(id);
    txtPath->setText(path);
    // Setting the text leaves the cursor at the end, which would scroll a long path to its tail;
    // position 0 shows its beginning.
    txtPath->setCursorPosition(0);
}

// The window is centred at each showing, on its owner's window or else on the main form. With the
// owner's centre at 500, 400 and a size of 560 by 460, it goes to 221, 171.
void TfrmHtmlViewer::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    QWidget* owner = parentWidget() ? parentWidget()->window() : qobject_cast<QWidget*>(MainForm());
    if (owner && owner != this && owner->isVisible())
        move(owner->frameGeometry().center() - rect().center());
}

bool TfrmHtmlViewer::eventFilter(QObject* watched, QEvent* e)
{
    // Ctrl+A (Ctrl alone) selects the whole text.
    if (watched == reader && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // The keypad flag is masked out before comparing, while Shift or Alt added to Ctrl makes
        // the test fail.
        if (key->key() == Qt::Key_A && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            reader->selectAll();
            reader->viewport()->update();
            // Returning true ends the key press here, so the reader does not handle it a second
            // time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
