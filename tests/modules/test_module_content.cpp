// Topic content: stored bytes (compressed or not), content types and sniffing, meta links
// (rings included), saved originals, and what counts as RTF or plain text.
#include "test_module_fixture.h"
#include "zvContentType.h"
#include "zvSqlFunctions.h"

using namespace ModuleTest;

namespace {

// The fields of a link are parted by carriage returns, and the id names the topic it leads to.
QByteArray Meta(int target, const char* anchor = "here")
{
    return "meta=_zvmgc_\rtype=link\rid=" + QByteArray::number(target) + "\ranchor=" + anchor;
}

// Data goes in as a hex literal, so quotes, zero bytes and packed data need no escaping: "PNG"
// becomes x'504e47'.
QByteArray InsertContent(int id, const QByteArray& data)
{
    return "insert into content(topic_id, data) values(" + QByteArray::number(id) + ", x'" + data.toHex() + "');";
}

QByteArray Content(TModule& m, int id, bool follow)
{
    // The marker tells content that was never touched from content that was set to nothing. The
    // result of the call is dropped on purpose; tests that need it call GetTopicContent
    // themselves.
    QByteArray content = "<unchanged>";
    m.GetTopicContent(id, content, follow);
    return content;
}

} // namespace

TEST(ContentDetection, RtfMetaAndPlainContent)
{
    EXPECT_TRUE(IsRtfContent("{\\rtf1 x}"));
    // White space or a UTF-8 byte order mark may stand before the RTF header, but no other text.
    EXPECT_TRUE(IsRtfContent(" \r\n\t{\\rtf1 x}"));
    EXPECT_TRUE(IsRtfContent("\xEF\xBB\xBF{\\rtf1 x}"));
    EXPECT_FALSE(IsRtfContent("text {\\rtf1 x}"));
    EXPECT_FALSE(IsRtfContent("{\\rt"));
    EXPECT_TRUE(IsMetaContent(Meta(3)));
    // Unlike RTF, a meta text must start at the very first byte; one blank makes it ordinary
    // content.
    EXPECT_FALSE(IsMetaContent(" meta=_zvmgc_"));
    EXPECT_EQ(SniffContentType("-8 1 0\r\nrest"), "rvf");
    EXPECT_EQ(SniffContentType("{\\rtf1\rx}"), "rtf");
    EXPECT_EQ(SniffContentType(Meta(3)), "meta");
    EXPECT_EQ(SniffContentType("plain"), "");
    // Pins the length of the header, so a change to it is noticed here.
    EXPECT_EQ(PlainRtfHeader().size(), 198);
}

TEST(ContentDetection, PlainContentIsUtf8ElseCodePage1252)
{
    EXPECT_EQ(DecodePlainContent("Caf\xC3\xA9"), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(DecodePlainContent("Caf\xE9 \x93q\x94"), QString::fromUtf8("Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D"));
    // Wrapped for display: control words survive, characters beyond ASCII become \u escapes.
    EXPECT_EQ(ContentToRtfDocument("\\b Caf\xC3\xA9 \xCE\xB1"), PlainRtfHeader() + "\\b Caf\\u233? \\u945?}");
    // Content that is RTF already gets no second header; only the blanks before it are dropped.
    EXPECT_EQ(ContentToRtfDocument("  {\\rtf1 x}"), "{\\rtf1 x}");
}

TEST(TopicContent, CompressedAndPlainRowsReadAlike)
{
    // The module has no `compressed` setting, so whether to unpack is decided for each row by its
    // own bytes.
    auto m = MakeModule(mkDictionary, InsertContent(1, SqlFunctions::CompressBlob("packed")) + InsertContent(2, "plain")
                                          + "insert into content(topic_id, data) values(3, null);");
    EXPECT_EQ(Content(*m, 1, false), "packed");
    EXPECT_EQ(Content(*m, 2, false), "plain");
    EXPECT_EQ(Content(*m, 3, false), "");
    EXPECT_EQ(Content(*m, 4, false), "<unchanged>");
    QByteArray c;
    // A row with null data is found and empty; a missing row reports false and leaves the caller's
    // buffer alone.
    EXPECT_TRUE(m->GetTopicContent(3, c, false));
    EXPECT_FALSE(m->GetTopicContent(4, c, false));
}

TEST(TopicContent, MetaLinksAreFollowedOnRequest)
{
    auto m = MakeModule(mkDictionary,
                        "insert into topics(id, subject, content_type) values(5, 'link', 'meta'), (17, 'target', 'png'),"
                        "(6, 'bad', 'meta'), (7, 'dangling', 'meta');"
                            + InsertContent(5, Meta(17, "sec2")) + InsertContent(17, "PNGDATA")
                            + InsertContent(6, "meta=_zvmgc_\rtype=link\rid=x17") + InsertContent(7, Meta(99)));
    // Following takes both the content and its type from topic 17. Without it, topic 5 shows its
    // own link text and the type "meta".
    EXPECT_EQ(Content(*m, 5, true), "PNGDATA");
    EXPECT_EQ(m->GetTopicContentType(5, true), "png");
    EXPECT_EQ(Content(*m, 5, false), Meta(17, "sec2"));
    EXPECT_EQ(m->GetTopicContentType(5, false), "meta");
    EXPECT_EQ(m->GetTopicAnchor(5), "sec2");
    EXPECT_EQ(m->ResolveTopicId(5), 17);
    EXPECT_TRUE(m->IsMetaTopic(5));
    EXPECT_TRUE(m->IsStoredMetaTopic(5));
    // An id that is no number is no valid link: following stops at the meta topic.
    EXPECT_EQ(Content(*m, 6, true), "meta=_zvmgc_\rtype=link\rid=x17");
    // An unusable link resolves to the topic itself, so callers always get an id they can go on
    // with.
    EXPECT_EQ(m->ResolveTopicId(6), 6);
    // A topic that is no link has no anchor.
    EXPECT_EQ(m->GetTopicAnchor(17), "");
    // A link to a missing topic leaves the meta text in place and reports no content.
    QByteArray c;
    EXPECT_FALSE(m->GetTopicContent(7, c, true));
    EXPECT_EQ(c, Meta(99));
}

TEST(TopicContent, MetaLinkRingsStopAtTheMetaTopic)
{
    auto m = MakeModule(mkDictionary,
                        "insert into topics(id, subject, content_type) values(1, 'a', 'meta'), (2, 'b', 'meta'),"
                        "(3, 'self', 'meta');"
                            + InsertContent(1, Meta(2)) + InsertContent(2, Meta(1)) + InsertContent(3, Meta(3)));
    // Topic 1 leads to 2 and 2 back to 1. Following gives up and returns the text of the topic it
    // was asked for, not that of the other one in the ring; topic 3 does the same with a link to
    // itself.
    EXPECT_EQ(Content(*m, 1, true), Meta(1));
    EXPECT_EQ(m->GetTopicContentType(1, true), "meta");
    EXPECT_EQ(Content(*m, 3, true), Meta(3));
    EXPECT_EQ(m->GetTopicContentType(3, true), "meta");
}

TEST(TopicContent, TypesFromTopicsModuleDefaultOrSniffedCommentaryContent)
{
    // The topic has no type of its own, so the module's content.type applies.
    auto d = MakeModule(mkDictionary, "insert into topics(id, subject) values(1, 'a')", {{"content.type", "rvf"}});
    EXPECT_EQ(d->GetTopicContentType(1, false), "rvf");
    d->LoadTopics(0);
    d->SetTopicContentType(1, "png");
    EXPECT_EQ(d->GetTopicContentType(1, false), "png");
    EXPECT_EQ(sql_scalar_text(d->Db, "select content_type from topics where id=1", ""), "png");

    // Only topic 1 has a row in bible_refs. Topics 2 to 4 exist just as content, so their type has
    // to come from the first bytes of that content.
    auto c = MakeModule(mkCommentary, "insert into bible_refs(topic_id, bi, ci, fvi, tvi) values(1, 1, 1, 1, 0);"
                                          + InsertContent(1, "plain") + InsertContent(2, "{\\rtf1 x}")
                                          + InsertContent(3, Meta(1)) + InsertContent(4, "-8 1 0\r\nnative"));
    EXPECT_EQ(c->GetTopicContentType(1, false), "rtf");  // NULL type: the module's
    EXPECT_EQ(c->GetTopicContentType(2, false), "rtf");
    EXPECT_EQ(c->GetTopicContentType(3, false), "meta");
    EXPECT_EQ(c->GetTopicContentType(4, false), "rvf");
    EXPECT_EQ(c->GetTopicContentType(3, true), "rtf");  // follows to topic 1
}

TEST(TopicContent, ContentStateSizesAndIdsByType)
{
    auto m = MakeModule(mkDictionary,
                        "insert into topics(id, subject, content_type) values(1, 'a', null), (2, 'b', 'png'), (3, 'c', null);"
                            + InsertContent(1, "text") + InsertContent(2, "PNG")
                            + "insert into content(topic_id, data) values(3, null);");
    m->LoadTopics(0);
    EXPECT_TRUE(m->TopicHasContent(1));
    // A content row with null data counts as no content, the same as a topic that has no row at
    // all.
    EXPECT_FALSE(m->TopicHasContent(3));
    EXPECT_FALSE(m->TopicHasContent(9));
    EXPECT_EQ(m->GetTopicDataSize(1), 4);
    EXPECT_EQ(m->GetTopicDataSize(9), 0);
    // Topics 1 and 3 both take the module's type, but 3 has no data and is left out.
    EXPECT_EQ(m->GetTopicIdsByContentType("rtf"), std::vector<int32_t>{1});
    EXPECT_EQ(m->GetTopicIdsByContentType("png"), std::vector<int32_t>{2});
    // An empty type does not filter: topics 1 and 2, the two with data, are both listed.
    EXPECT_EQ(m->GetTopicIdsByContentType("").size(), 2u);
    m->SetContentType("png");
    // Topic 1 follows the module's new default and joins topic 2, which is stored as "png". No
    // topic row had to change for this.
    EXPECT_EQ(m->GetTopicIdsByContentType("png").size(), 2u);
    EXPECT_EQ(m->Config->Value("content.type"), "png");
}

TEST(TopicContent, WritingUsesTheModulesCompression)
{
    auto m = MakeModule(mkDictionary, "", {{"compressed", "1"}});
    m->SetTopicContent(1, "hello");
    // Reads the column directly to see the stored form; GetTopicContent below unpacks it.
    EXPECT_TRUE(SqlFunctions::IsCompressedBlob(sql_scalar_text(m->Db, "select data from content where topic_id=1", "")));
    EXPECT_EQ(Content(*m, 1, false), "hello");
    m->SetTopicContent(1, "again");
    EXPECT_EQ(Content(*m, 1, false), "again");
}

TEST(TopicContent, CompressingTouchesOnlyRowsInTheOtherForm)
{
    const QByteArray packed = SqlFunctions::CompressBlob("already");
    auto m = MakeModule(mkDictionary, InsertContent(1, packed) + InsertContent(2, "plain"));
    m->SetCompressed(true);
    // The packed row must keep exactly its old bytes and not be packed a second time.
    EXPECT_EQ(sql_scalar_text(m->Db, "select data from content where topic_id=1", ""), packed);
    EXPECT_TRUE(SqlFunctions::IsCompressedBlob(sql_scalar_text(m->Db, "select data from content where topic_id=2", "")));
    EXPECT_EQ(sql_scalar_text(m->Db, "select value from config where name='compressed'", ""), "1");
    // The way back unpacks both rows, the one that was packed from the start as well.
    m->SetCompressed(false);
    EXPECT_EQ(Content(*m, 1, false), "already");
    EXPECT_EQ(sql_scalar_text(m->Db, "select data from content where topic_id=2", ""), "plain");
    EXPECT_FALSE(m->Compressed);
}

TEST(TopicOriginals, SaveKeepsTheFirstAndRestoreBringsItBack)
{
    auto m = MakeModule(mkDictionary, "insert into topics(id, subject, content_type) values(1, 'a', 'rtf'), (2, 'b', 'meta');"
                                          + InsertContent(1, "first") + InsertContent(2, Meta(1)));
    m->LoadTopics(0);
    EXPECT_FALSE(m->HasOriginalContent(1));
    // Topic 2 links to topic 1, so this keeps "first" under topic 1 before that content is
    // changed.
    EXPECT_TRUE(m->SaveOriginalContent(2));  // a meta topic saves its target
    m->SetTopicContent(1, "second");
    m->SetTopicContentType(1, "rvf");
    // A copy exists already. The call succeeds but must not replace "first" with "second", or the
    // original would be lost.
    EXPECT_TRUE(m->SaveOriginalContent(1));
    EXPECT_TRUE(m->HasOriginalContent(1));
    EXPECT_TRUE(m->HasOriginalContent(2));
    m->RestoreOriginalContent(1);
    EXPECT_EQ(Content(*m, 1, false), "first");
    // The type is part of the saved original and returns to the loaded topic list as well, not
    // just to the file.
    EXPECT_EQ(m->Topics.FindByKey(1)->ContentType, "rtf");
    // Restoring uses up the copy, and asking again is treated as an error by the caller.
    // RestoreAllOriginalContent differs: with nothing saved it simply succeeds.
    EXPECT_FALSE(m->HasOriginalContent(1));
    EXPECT_THROW(m->RestoreOriginalContent(1), EModuleAssertion);
}

TEST(TopicOriginals, RestoreAllAndBecomingAUserModuleClearThem)
{
    auto m = MakeModule(mkCommentary, "insert into bible_refs(topic_id, bi, ci, fvi, tvi, content_type) values"
                                          "(1, 1, 1, 1, 0, 'rtf'), (2, 1, 1, 2, 0, 'rtf');"
                                          + InsertContent(1, "one") + InsertContent(2, "two"));
    EXPECT_TRUE(m->RestoreAllOriginalContent());  // nothing saved: nothing to do
    m->SaveOriginalContent(1);
    m->SaveOriginalContent(2);
    // One topic changes only its content and the other only its type, so each half of the restore
    // is checked separately.
    m->SetTopicContent(1, "changed");
    m->SetTopicContentType(2, "rvf");
    EXPECT_TRUE(m->RestoreAllOriginalContent());
    EXPECT_EQ(Content(*m, 1, false), "one");
    // A commentary keeps the content type in bible_refs, not in a topics table.
    EXPECT_EQ(sql_scalar_text(m->Db, "select content_type from bible_refs where topic_id=2", ""), "rtf");
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from content_orig", -1), 0);

    // A module that refuses the write: reported, and the changed content and the kept
    // copies stay as they were.
    m->SaveOriginalContent(1);
    m->SetTopicContent(1, "changed again");
    // Temporary triggers live on this connection only and leave the file as it is. All three kinds
    // of write are blocked, so the restore fails whichever statement it uses on the content table.
    for (const char* change : {"insert", "update", "delete"})
        sql_exec(m->Db, QByteArray("create temp trigger refuse_") + change + " before " + change
                            + " on content begin select raise(abort, 'read-only'); end");
    // A refused write is reported by the result, not by an exception. The kept copy must outlast
    // the failure, since it is the only way back to "one".
    EXPECT_FALSE(m->RestoreAllOriginalContent());
    EXPECT_FALSE(m->RestoreOriginalContent(1));
    EXPECT_EQ(Content(*m, 1, false), "changed again");
    EXPECT_TRUE(m->HasOriginalContent(1));
    for (const char* change : {"insert", "update", "delete"})
        sql_exec(m->Db, QByteArray("drop trigger refuse_") + change);
    // With the triggers gone the same copy can still be restored, so the failed tries used nothing
    // up.
    EXPECT_TRUE(m->RestoreOriginalContent(1));
    EXPECT_EQ(Content(*m, 1, false), "one");

    m->SaveOriginalContent(1);
    m->SetUserModule(true);
    // Turning the module into a user module drops the saved copies, so there is nothing to restore
    // afterwards.
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from content_orig", -1), 0);
    EXPECT_EQ(m->Config->Value("user"), "1");
}
