// Subjects and anchors inside internal links: every character the link grammar reads as
// a separator is escaped on the way in and decoded on the way out, while links written
// before those escapes existed read as they always did.
#include <gtest/gtest.h>
#include "TURLData.h"
#include "zvLinks.h"
#include "zvStrings.h"

using namespace ZvLinks;

namespace {

// A link of kind "*": no module is looked up, so subject and anchor are read as written.
QByteArray AnyModuleLink(const QString& subject, const QString& anchor = {}, const QString& end = {})
{
    QByteArray a;
    if (!anchor.isEmpty())
        a = EscapeAnchor(anchor) + (end.isEmpty() ? QByteArray() : '-' + EscapeAnchor(end));
    return MakeLink(KindAny, "x", TopicQuery(subject), a);
}

} // namespace

TEST(LinkEscaping, SubjectsAndAnchorsRoundTrip)
{
    const struct {
        const char* name;
        const char* subject;
        const char* anchor;
        const char* end;
    } cases[] = {
        {"a hash no longer starts the anchor", "Sermon #3", "", ""},
        {"a bar no longer cuts the target", "Faith | Works", "", ""},
        {"key-list separators", "a=b&c", "", ""},
        {"a percent sign, also before hex digits", "100% sure, 50%25 off, %3D", "", ""},
        {"all of them with non-ASCII text", "Żyć #1 | a&b=c 5%", "", ""},
        {"an anchor with a dash stays whole", "Plan", "bkm-2026-01", ""},
        {"anchor range with escaped separators", "Plan", "a:b#c", "d-e%f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString subject = QString::fromUtf8(c.subject);
        const QByteArray target = AnyModuleLink(subject, QString::fromUtf8(c.anchor), QString::fromUtf8(c.end));
        // Nothing the reader splits on is left in the written value.
        const QByteArray query = target.mid(target.indexOf('?') + 1);
        EXPECT_FALSE(query.contains('|'));
        const TURLData link(target);
        EXPECT_TRUE(link.IsValid());
        EXPECT_EQ(link.GetSubject(), subject);
        EXPECT_EQ(link.GetAnchor(), QString::fromUtf8(c.anchor));
        EXPECT_EQ(link.GetAnchorEnd(), QString::fromUtf8(c.end));
    }
}

TEST(LinkEscaping, StoredLinksReadAsBefore)
{
    const struct {
        const char* name;
        const char* target;
        const char* subject;
        const char* anchor;
        const char* end;
    } cases[] = {
        {"the old escapes of = and &", "zv://*.x?t=a%3Db%26c", "a=b&c", "", ""},
        {"a bare percent sign", "zv://*.x?t=50% off", "50% off", "", ""},
        {"a percent sign before other hex digits", "zv://*.x?t=%41%zz", "%41%zz", "", ""},
        {"an unescaped hash is still the anchor", "zv://*.x?t=Sermon #3", "Sermon ", "3", ""},
        {"an anchor range", "zv://*.x?t=x#ch1-ch3", "x", "ch1", "ch3"},
        {"an open range runs to the next anchor", "zv://*.x?tid=4#ch1#", "", "ch1", "_NEXT_"},
        {"a subject without keys", "zv://*.x?Faith%26Works", "Faith&Works", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TURLData link(QByteArray(c.target));
        EXPECT_EQ(link.GetSubject(), QString::fromUtf8(c.subject));
        EXPECT_EQ(link.GetAnchor(), QString::fromUtf8(c.anchor));
        EXPECT_EQ(link.GetAnchorEnd(), QString::fromUtf8(c.end));
    }
}

TEST(LinkEscaping, EscapedFormsAreStable)
{
    EXPECT_EQ(GlobalUtils::EscapeLinkValue(QStringLiteral("%#|=&")), QStringLiteral("%25%23%7C%3D%26"));
    // Decoding runs once: an escaped percent sign followed by digits stays literal.
    EXPECT_EQ(GlobalUtils::UnescapeLinkValue(QStringLiteral("%253D%7c")), QStringLiteral("%3D|"));
    EXPECT_EQ(EscapeAnchor(QStringLiteral("a-b:c")), QByteArray("a%2Db%3Ac"));
    EXPECT_EQ(UnescapeAnchor("a%252D"), QStringLiteral("a%2D"));
}
