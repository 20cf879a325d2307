// Pictures from files: the file's size and the header's pixels are checked before the
// picture is decoded; PNG and JPEG keep their bytes, other formats become PNG; the editor
// puts the picture at the caret as one undo step, as a pasted picture.
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QTextBlock>
#include "PictureFiles.h"
#include "RvEditor.h"
#include "RvPictureFile.h"
#include "TestEnv.h"

using RvPictureFile::TError;

TEST(RvPictureFile, ChecksBeforeDecodingAndKeepsWhatPastingKeeps)
{
    QTemporaryDir dir;
    const QString d = dir.path() + u'/';
    // Kept in variables, as the loaded pictures are compared with these bytes later.
    const QByteArray png = ZvTest::PictureBytes(30, 20, "PNG");
    const QByteArray jpeg = ZvTest::PictureBytes(30, 20, "JPEG");
    ZvTest::WriteFile(d + "small.png", png);
    ZvTest::WriteFile(d + "photo.jpg", jpeg);
    ZvTest::WriteFile(d + "drawing.bmp", ZvTest::PictureBytes(30, 20, "BMP"));
    ZvTest::WriteFile(d + "named-wrong.gif", png);
    // Only the header claims this size. 20,000 by 50 is just a million pixels, so it is the long
    // side that gets it refused.
    ZvTest::WriteFile(d + "huge-header.png", ZvTest::PngClaimingSize(20000, 50));
    ZvTest::WriteFile(d + "at-the-limit.png", ZvTest::PngClaimingSize(10001, 10000));
    ZvTest::WriteFile(d + "notes.png", "just some words, no picture at all");
    ZvTest::WriteFile(d + "empty.png", "");
    struct TCase {
        const char* name;
        QString file;
        RvPictureFile::TLimits limits;
        TError error;
        QByteArray format;  // of the stored picture
        bool sameBytes;
        // The size reported by the load, also given for pictures refused over their pixels. An
        // empty one is invalid and is not compared, as where the file is too big in bytes or no
        // picture.
        QSize size;
    };
    const TCase cases[] = {
        {"a PNG keeps its bytes", "small.png", {}, TError::None, "png", true, {30, 20}},
        {"a JPEG keeps its bytes", "photo.jpg", {}, TError::None, "jpeg", true, {30, 20}},
        {"a BMP is stored as PNG", "drawing.bmp", {}, TError::None, "png", false, {30, 20}},
        {"the content decides, not the name", "named-wrong.gif", {}, TError::None, "png", true, {30, 20}},
        {"a header claiming 20,000 px is refused undecoded", "huge-header.png", {}, TError::TooManyPixels, "", false,
         {20000, 50}},
        {"one pixel over the side limit", "at-the-limit.png", {}, TError::TooManyPixels, "", false, {10001, 10000}},
        {"a smaller side limit", "small.png", {.MaxBytes = 1 << 20, .MaxSide = 25}, TError::TooManyPixels, "", false,
         {30, 20}},
        {"over the byte limit, not even opened", "small.png", {.MaxBytes = 10, .MaxSide = 10000},
         TError::TooManyBytes, "", false, {}},
        {"words are no picture", "notes.png", {}, TError::NotAPicture, "", false, {}},
        {"an empty file is no picture", "empty.png", {}, TError::NotAPicture, "", false, {}},
        {"a missing file", "gone.png", {}, TError::Unreadable, "", false, {}},
        {"a folder", "", {}, TError::Unreadable, "", false, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder case has an empty file name, so the path is the directory itself.
        const RvPictureFile::TResult r = RvPictureFile::Load(d + c.file, c.limits);
        EXPECT_EQ(r.Error, c.error);
        if (c.size.isValid()) {
            EXPECT_EQ(r.Size, c.size);
        }
        // There is a picture exactly when there is no error. Callers may test either one.
        ASSERT_EQ(r.Picture != nullptr, c.error == TError::None);
        if (!r.Picture)
            continue;
        EXPECT_EQ(r.Picture->Format(), c.format);
        if (c.sameBytes) {
            // The stored bytes must be the file's own, not a new encoding. Only the .jpg holds
            // JPEG; the file named .gif was written with the PNG bytes and so is compared with
            // those.
            EXPECT_EQ(r.Picture->Data(), c.file.endsWith("jpg") ? jpeg : png);
        }
        // Each file that loads was made 30 by 20, the converted BMP included, so one size fits
        // all.
        EXPECT_EQ(r.Picture->Image().size(), QSize(30, 20));
    }
    const QString filter = RvPictureFile::FilterPairs(QStringLiteral("Pictures"));
    EXPECT_TRUE(filter.startsWith("Pictures (*.")) << filter.toStdString();
    EXPECT_TRUE(filter.contains("|*.")) << "a description and pattern pair";
    EXPECT_TRUE(filter.contains("*.png") && filter.contains("*.jpg")) << filter.toStdString();
}

TEST(RvPictureFile, TheEditorInsertsAtTheCaretAsOneStep)
{
    RvEditor editor;
    editor.Document().Main().AddText(QStringLiteral("before after"), 0, 0);
    editor.resize(400, 300);
    editor.show();
    editor.Format();
    QTextCursor c(editor.document());
    // Position 7 is right after "before ", so the picture has to split the run and cannot just be
    // added at one end.
    c.setPosition(7);
    editor.setTextCursor(c);
    const auto picture = std::make_shared<RvPicture>(ZvTest::PictureBytes(30, 20, "PNG"), "png");
    int pastesSeen = 0;
    // Counts the calls, so a hook that ran twice for one insertion would fail too.
    editor.OnAfterPaste = [&](RvPart&, int, int, bool) { ++pastesSeen; };
    ASSERT_TRUE(editor.InsertPicture(picture));
    EXPECT_EQ(pastesSeen, 1) << "the owner's paste hooks see it as a pasted picture";
    EXPECT_EQ(editor.UndoName(), "Insert picture");
    RvPart& main = editor.Document().Main();
    // The run becomes "before ", the picture and "after".
    ASSERT_EQ(main.ItemCount(), 3);
    EXPECT_EQ(main.Item(0).text, "before ");
    ASSERT_TRUE(main.Item(1).IsPicture());
    EXPECT_FALSE(main.Item(1).startsPara) << "in the caret's paragraph";
    // The bytes go in unchanged, with no new encoding on the way.
    EXPECT_EQ(main.Item(1).picture->Data(), picture->Data());
    EXPECT_EQ(main.Item(2).text, "after");

    editor.Undo();
    // One undo removes the picture and joins the two halves again, in the item list as well as in
    // the text Qt shows.
    EXPECT_EQ(editor.Document().Main().ItemCount(), 1);
    EXPECT_EQ(editor.document()->toPlainText(), "before after");

    editor.setReadOnly(true);
    // A read-only editor reports false and leaves the items alone, so a caller can tell that
    // nothing was inserted.
    EXPECT_FALSE(editor.InsertPicture(picture));
    EXPECT_EQ(editor.Document().Main().ItemCount(), 1);
}
