// The hyperlink dialog driven as the user meets it: reading existing targets back into
// its choices, and building targets from options, boxes, anchors and popup modes chosen
// with the mouse and the keyboard; the topics drop-down keeps the size the user gave it.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "HyperlinkFixture.h"
#include "TTopicSelectEdit.h"
#include "TfrmBookTopics.h"
#include "zvSettings.h"
#include "TURLData.h"
#include "zvColorButton.h"
#include "zvLanguage.h"
#include "zvLinks.h"
#include "zvStrings.h"

using namespace HyperlinkTest;

namespace {

// Builds the expected display text of book 43, chapter 3, verse 16 with the program's own
// formatter, so the tests do not depend on how a name style is spelled. The dialog shows style 1
// in its reference field and style 3 in a link's text.
QString John316(int nameStyle)
{
    return GlobalUtils::BcvrToDisplayText(TBCVR{MakeBcv(43, 3, 16), 0}, nameStyle);
}

// Moves a box from its present entry with the arrow keys, down for positive steps and up for
// negative ones: -3 presses Up three times. The result depends on where the box stood before.
void Pick(QComboBox* box, int steps)
{
    box->setFocus();
    for (int i = 0; i < std::abs(steps); ++i)
        QTest::keyClick(box, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
}

// Types into a suggesting edit and takes the first suggestion with Enter (before the
// event loop runs: a test screen's activation would close the drop-down).
void TypeAndPick(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    // The old text is selected first, so the typed text replaces it and is not added to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
}

} // namespace

class HyperlinkDialog : public HyperlinkFixture {};

TEST_F(HyperlinkDialog, PrepareReadsExistingTargets)
{
    // The subject is escaped because it holds characters with a meaning of their own in a link.
    // The trailing hyphen after the anchor stands for an end left open.
    const QString self = QStringLiteral("zv://[self]?t=") + GlobalUtils::EscapeLinkValue(kSermon) + "#intro-";
    using Option = QRadioButton* TfrmHyperlink::*;
    // The option is held as a pointer to member, so a row can name a radio button without a dialog
    // object at hand. A row with an empty topic is finished after the option and target checks,
    // and its -2 values are not looked at.
    const struct {
        const char* name;
        QString target;
        bool inDictionary;  // the editor shows the dictionary's topic 2, else the commentary's
        Option option;
        QString topic;   // edtTopics
        const char* anchor;  // start of cmbBkms' text, "" for none
        // From 0 up this is compared with the index of the box. A negative value means that the
        // start of the text is compared with untilText instead, as for "#intro-outro".
        int until;           // cmbBkms2 index
        const char* untilText;
        int popup;
    } cases[] = {
        {"a [self] link with subject, anchor and open end", self, true, &TfrmHyperlink::optModCur, kSermon,
         "intro", 1, "", 1},
        {"another module's dictionary topic by id", QStringLiteral("zv://dct.sermons?tid=1&popup=0#intro-outro"), false,
         &TfrmHyperlink::optModDct, kSermon, "intro", -1, "outro", 0},
        {"a Bible link to a Bible that is not installed", QStringLiteral("zv://bible.NOSUCH?id=43.3.16"), true,
         &TfrmHyperlink::optModBible, QString(), "", -2, "", -2},
        {"inline text is edited by hand", QStringLiteral("zv://*.*?txt=abc"), true, &TfrmHyperlink::optModMan,
         QString(), "", -2, "", -2},
        {"a target that does not resolve leaves the choices", QStringLiteral("zv://dct.nosuch?t=x"), true,
         &TfrmHyperlink::optModMan, QString(), "", -2, "", -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The field is filled before Prepare, so the later check shows that reading a target into
        // the choices does not rewrite it.
        dialog->txtTarget->setText(c.target);
        dialog->Prepare(c.target, c.inDictionary ? TModulePtr(dict) : TModulePtr(cmt), c.inDictionary ? 2 : 1);
        EXPECT_TRUE((dialog->*c.option)->isChecked());
        EXPECT_EQ(dialog->txtTarget->text(), c.target);
        // This applies to the Bible row alone. The Bible named there is not installed, so the box
        // stands on its first entry, while the verse 43.3.16 is still read from the target.
        if ((dialog->*c.option) == dialog->optModBible) {
            EXPECT_EQ(dialog->cmbBible->currentIndex(), 0);
            EXPECT_EQ(dialog->txtRef->text(), John316(1));
            EXPECT_TRUE(dialog->lblRef->text().contains(John316(1)));
        }
        if (c.topic.isEmpty())
            continue;
        EXPECT_EQ(dialog->edtTopics->text(), c.topic);
        EXPECT_TRUE(dialog->cmbBkms->currentText().startsWith(QLatin1String(c.anchor)));
        if (c.until >= 0)
            EXPECT_EQ(dialog->cmbBkms2->currentIndex(), c.until);
        else
            EXPECT_TRUE(dialog->cmbBkms2->currentText().startsWith(QLatin1String(c.untilText)));
        EXPECT_EQ(dialog->cmbPopup->currentIndex(), c.popup);
    }
    // This is read after the last row, whose dictionary does not exist: the box still shows the
    // dictionary that did resolve.
    EXPECT_EQ(dialog->cmbDct->currentText(), dict->GetDisplayName());
}

TEST_F(HyperlinkDialog, ChoicesBuildTheTarget)
{
    Open({}, dict, 1);
    ClickBox(dialog->optModCur);
    // The editor's own topic is offered at once.
    EXPECT_EQ(dialog->edtTopics->text(), kSermon);
    EXPECT_EQ(dialog->txtTarget->text(), QStringLiteral("zv://[self]?tid=1"));
    // The default link text is made of the module's abbreviation and the topic's name.
    EXPECT_EQ(dialog->txtText->text(), QStringLiteral("SRM: ") + kSermon);
    EXPECT_TRUE(dialog->cmdOK->isEnabled());

    // Turning the topic id off switches the target from tid= to t= with the subject. In the
    // subject # becomes %23, | becomes %7C and & becomes %26, while spaces stay as they are.
    ClickBox(dialog->chkUseTopicID);
    const QString bySubject = QStringLiteral("zv://[self]?t=Sermon %233 %7C part %26 more");
    EXPECT_EQ(dialog->txtTarget->text(), bySubject);

    // The steps are relative and run in this order. The popup box starts at index 1, the hover
    // default that adds nothing to the target, and goes to 0, 2 and back to 1. The end box stands
    // at 1 once an anchor is chosen, then goes to 3 and to 0.
    const struct {
        const char* name;
        QComboBox* TfrmHyperlink::*box;
        int steps;
        QString want;
    } steps[] = {
        {"popup never", &TfrmHyperlink::cmbPopup, -1, bySubject + "&popup=0"},
        {"popup with Ctrl", &TfrmHyperlink::cmbPopup, 2, bySubject + "&popup=2"},
        {"popup on hover is the default", &TfrmHyperlink::cmbPopup, -1, bySubject},
        {"an anchor runs to the next one", &TfrmHyperlink::cmbBkms, 1, bySubject + "#intro-"},
        {"up to a later anchor", &TfrmHyperlink::cmbBkms2, 2, bySubject + "#intro-outro"},
        {"no end", &TfrmHyperlink::cmbBkms2, -3, bySubject + "#intro"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Pick(dialog->*s.box, s.steps);
        EXPECT_EQ(dialog->txtTarget->text(), s.want);
    }
    // The escaped subject and the anchor read back as chosen.
    const TURLData link(dialog->txtTarget->text().toUtf8(), false, {}, dict.get());
    EXPECT_TRUE(link.IsValid());
    EXPECT_TRUE(link.IsSelfLink());
    EXPECT_EQ(link.GetSubject(), kSermon);
    EXPECT_EQ(link.GetTopicId(), 1);
    EXPECT_EQ(link.GetAnchor(), QStringLiteral("intro"));
}

TEST_F(HyperlinkDialog, CommentaryTopicsByIdOrRange)
{
    Open({}, dict, 2);
    ClickBox(dialog->optModCmt);
    EXPECT_EQ(dialog->cmbCmt->currentText(), cmt->GetDisplayName());
    EXPECT_TRUE(dialog->chkUseTopicID->isChecked());
    // The commentary's topics are found by a Bible reference, so the typed text is a reference and
    // not a title.
    TypeAndPick(dialog->edtTopics, QStringLiteral("Jn 3:16"));
    EXPECT_EQ(dialog->txtTarget->text(), QStringLiteral("zv://cmt.notes?tid=1"));
    EXPECT_EQ(dialog->txtText->text(), QStringLiteral("NT: ") + John316(3));
    // Without the id, a commentary topic is written as its verse numbers, 43.3.16. The link built
    // from that below needs no module passed in, as the target names one, and still finds topic 1.
    ClickBox(dialog->chkUseTopicID);
    EXPECT_EQ(dialog->txtTarget->text(), QStringLiteral("zv://cmt.notes?t=43.3.16"));
    const TURLData link(dialog->txtTarget->text().toUtf8());
    EXPECT_EQ(link.GetModule(), cmt.get());
    EXPECT_EQ(link.GetTopicId(), 1);
}

TEST_F(HyperlinkDialog, TypedTextStaysDefaultTextFollows)
{
    const struct {
        const char* name;
        const char* typed;  // typed into txtText before another topic is chosen; "" none
        QString want;
    } cases[] = {
        {"an untouched text follows the chosen topic", "", QStringLiteral("SRM: Plain")},
        {"a typed text is kept", "My words", QStringLiteral("My words")},
    };
    // Every row opens the dialog anew on topic 1, so a text typed in one row does not count as
    // typed in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open({}, dict, 1);
        ClickBox(dialog->optModCur);
        // An empty string starts with its terminating zero, so this skips the typing for the
        // untouched row.
        if (*c.typed) {
            dialog->txtText->setFocus();
            dialog->txtText->selectAll();
            QTest::keyClicks(dialog->txtText, QString::fromUtf8(c.typed));
        }
        TypeAndPick(dialog->edtTopics, QStringLiteral("Plain"));
        EXPECT_EQ(dialog->txtTarget->text(), QStringLiteral("zv://[self]?tid=2"));
        EXPECT_EQ(dialog->txtText->text(), c.want);
        // "<- default" brings the default text back, over a typed one too.
        QTest::mouseClick(dialog->cmdDefaultText, Qt::LeftButton);
        EXPECT_EQ(dialog->txtText->text(), QStringLiteral("SRM: Plain"));
        dialog->reject();
        Settle();
    }
}

TEST_F(HyperlinkDialog, OkNeedsATextAndUserFormatsAreChecked)
{
    // The format asks for more string values than the link text has. It is set before Open so that
    // the first text built already meets it.
    RenderTest::SetGeneral("hyperlink.dct.def", QStringLiteral("%s%s%s%n"));
    Open({}, dict, 1);
    ClickBox(dialog->optModCur);
    // A format the values do not fit gives way to the default one.
    EXPECT_EQ(dialog->txtText->text(), QStringLiteral("SRM: ") + kSermon);
    // The setting is shared with other tests, so it is removed as soon as the text is checked. The
    // check above is an EXPECT, so this line is reached even when it fails.
    RenderTest::ClearGeneral("hyperlink.dct.def");

    dialog->txtText->clear();
    const qsizetype before = boxes.size();
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    ASSERT_EQ(boxes.size(), before + 1);
    EXPECT_EQ(boxes.last(), Translate("rc_hyper_notext"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog->txtText);
    // The keys go to the field that the refusal has just given the focus, and one character is
    // enough for OK to accept.
    QTest::keyClicks(dialog->txtText, QStringLiteral("x"));
    QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(HyperlinkDialog, SetAsDefaultWritesTheLinkColours)
{
    Open({}, dict, 1);
    dialog->clrText->SetColor(RvRgb(1, 2, 3));
    dialog->clrHoverBack->SetColor(RvColorNone);
    dialog->chkUnderline->setChecked(false);
    QTest::mouseClick(dialog->cmdSetAsDefault, Qt::LeftButton);
    // The values are read back with defaults that differ from what is expected, 0 for the text
    // colour and true for the underline, so a value that was not written would not pass.
    EXPECT_EQ(ReadConfigInteger("bookview.link.color", "general", 0), int(RvRgb(1, 2, 3)));
    EXPECT_EQ(ReadConfigInteger("bookview.link.hoverbackcolor", "general", 0), int(RvColorNone));
    EXPECT_FALSE(ReadConfigBool("bookview.link.underline", "general", true));
}

TEST_F(HyperlinkDialog, TheTopicsDropDownKeepsItsSize)
{
    TTntMemIniFileEx ini;
    // The edit asks this function for the settings it keeps its size in. The test gives it an
    // object of its own and can then read and change the stored numbers.
    dialog->edtTopics->Settings = [&] { return &ini; };
    Open({}, dict, 1);
    ClickBox(dialog->optModCur);
    TTopicSelectEdit* box = dialog->edtTopics;
    // Opens the list through its button, as a user would, and returns the form. Events are run
    // before the form is asked for, since showing it takes a round of the loop.
    auto openTree = [&] {
        QTest::mouseClick(box->TreeButton(), Qt::LeftButton);
        Settle();
        EXPECT_TRUE(box->TreeShowing());
        return box->TopicsForm();
    };
    const QString general = QStringLiteral("general");
    TfrmBookTopics* form = openTree();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->height(), 230) << "the height it starts at";
    EXPECT_GE(form->width(), box->width());
    // The new width is stated relative to the box, as the box's own width depends on the layout.
    // The size reaches the settings when the list closes, so the values are read after CloseTree.
    form->resize(box->width() + 90, 300);
    box->CloseTree();
    Settle();
    EXPECT_EQ(ini.ReadInteger(general, QStringLiteral("hyperlink.popup.width"), 0), box->width() + 90);
    EXPECT_EQ(ini.ReadInteger(general, QStringLiteral("hyperlink.popup.height"), 0), 300);

    EXPECT_EQ(openTree()->size(), QSize(box->width() + 90, 300)) << "opens as it was left";
    box->CloseTree();
    Settle();
    // A stored width of 10 is less than the box, so the list has to open at the width of the box.
    // The value is written while the list is closed, as closing stores the current size and would
    // replace it.
    ini.WriteInteger(general, QStringLiteral("hyperlink.popup.width"), 10);
    EXPECT_EQ(openTree()->width(), box->width()) << "never narrower than the box";
    box->CloseTree();
    Settle();
}
