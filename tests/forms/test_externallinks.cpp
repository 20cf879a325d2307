// Outside links: only web pages and mail addresses reach the desktop, whatever the text
// that asks; clicked items of a rich-text view give their address by tag or text.
#include <gtest/gtest.h>
#include <QObject>
#include <QUrl>
#include "TUrlRecorder.h"
#include "zvExternalLinks.h"

namespace {

// Two table-driven tests cover the two halves of following a link. OpenExternalLink takes raw text
// and decides whether it goes out; a TUrlRecorder in the same scope holds what reached the
// desktop, so the return value and the effect are checked together. ItemLinkTarget only picks an
// address from an item's tag, text and hyperlink flag under a TItemLinkRule and opens nothing.
// What it returns still has to pass the first function's filter, which is why it may hand back a
// bare www address unchanged.
TEST(ExternalLinks, OnlyWebAndMailAddressesOpen)
{
    struct Case {
        const char* name;
        QString text;
        QString opened;  // empty: nothing may open
    };
    const Case cases[] = {
        {"web page", QStringLiteral("http://example.org/a?b=1"), QStringLiteral("http://example.org/a?b=1")},
        {"secure web page", QStringLiteral("  https://example.org/  "), QStringLiteral("https://example.org/")},
        {"mail address", QStringLiteral("mailto:someone@example.org"), QStringLiteral("mailto:someone@example.org")},
        {"bare www gets http", QStringLiteral("www.example.org/page"), QStringLiteral("http://www.example.org/page")},
        {"www in capitals", QStringLiteral("WWW.Example.org"), QStringLiteral("http://WWW.Example.org")},
        {"mail with subject and body", QStringLiteral("mailto:a@example.org?Subject=Hi&body=Text%20here"),
         QStringLiteral("mailto:a@example.org?Subject=Hi&body=Text%20here")},
        {"mail attaching a local file", QStringLiteral("mailto:a@example.org?subject=x&attach=/home/u/.ssh/id_rsa"),
         QString()},
        {"mail attachment field", QStringLiteral("mailto:a@example.org?Attachment=file:///etc/passwd"), QString()},
        {"local file", QStringLiteral("file:///etc/passwd"), QString()},
        {"script", QStringLiteral("javascript:alert(1)"), QString()},
        {"drive path", QStringLiteral("C:\\x"), QString()},
        {"ftp", QStringLiteral("ftp://example.org/file"), QString()},
        {"www hiding a scheme", QStringLiteral("www.x:file:///etc/passwd"), QString()},
        {"web scheme without host", QStringLiteral("http://"), QString()},
        {"empty", QString(), QString()},
        {"blanks", QStringLiteral("   "), QString()},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, made before the call, keeps one case's address out of the
        // next case's count.
        TUrlRecorder desktop;
        const bool result = OpenExternalLink(c.text);
        EXPECT_EQ(result, !c.opened.isEmpty()) << c.name;
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(desktop.opened.isEmpty()) << c.name << ": " << desktop.opened.value(0).toString().toStdString();
        } else {
            // ASSERT rather than EXPECT, because the next line indexes the list and must not run
            // when it is empty.
            ASSERT_EQ(desktop.opened.size(), 1) << c.name;
            EXPECT_EQ(desktop.opened[0], QUrl(c.opened)) << c.name;
        }
    }
}

TEST(ExternalLinks, ClickedItemGivesTheAddressItHolds)
{
    struct Case {
        const char* name;
        QByteArray tag;
        QString text;
        bool hyperlink;
        TItemLinkRule rule;
        QString target;
    };
    const TItemLinkRule strict;  // "scheme://", hyperlink text as fallback
    // With both switches off, a scheme without "//" such as mailto: counts as an address, and a
    // hyperlink whose text holds no address gives nothing.
    TItemLinkRule about;
    about.SlashesRequired = false;
    about.HyperlinkText = false;
    const Case cases[] = {
        {"tag wins over text", "http://example.org", QStringLiteral("Our site"), true, strict,
         QStringLiteral("http://example.org")},
        {"text without tag", {}, QStringLiteral("see https://example.org/x "), false, strict,
         QStringLiteral("https://example.org/x")},
        {"www in a tag, as it stands", "www.example.org", QStringLiteral("site"), false, strict,
         QStringLiteral("www.example.org")},
        {"mail needs the loose rule", {}, QStringLiteral("mailto:a@example.org"), false, strict, QString()},
        {"mail with the loose rule", {}, QStringLiteral("mailto:a@example.org"), false, about,
         QStringLiteral("mailto:a@example.org")},
        {"hyperlink style falls back to its text", {}, QStringLiteral("  mailto:a@example.org "), true, strict,
         QStringLiteral("mailto:a@example.org")},
        {"plain words give nothing", {}, QStringLiteral("In the beginning"), false, strict, QString()},
        {"no fallback without the rule", {}, QStringLiteral("Read me"), true, about, QString()},
    };
    // QString compares null and empty as equal, so a QString() target accepts either.
    for (const Case& c : cases)
        EXPECT_EQ(ItemLinkTarget(c.tag, c.text, c.hyperlink, c.rule), c.target) << c.name;
}

} // namespace

