// File paths compared as the file system sees them: other spellings of one file match,
// case differences do not, and "inside a folder" holds only at a separator.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include "TestEnv.h"
#include "zvPathCompare.h"

namespace {

// One pair of paths with both expected answers. A path does not count as inside itself, so the
// "identical" row has inside false.
struct TCase {
    const char* name;
    QString a;
    QString b;
    bool same;
    bool inside;  // a inside the folder b
};

} // namespace

TEST(PathCompare, SpellingsCaseAndSeparatorBoundaries)
{
    const QString root = ZvTest::MakeTempDir("paths");
    QDir().mkpath(root + "/data/x");
    // The name x2 begins with x, so a bare prefix comparison would wrongly put /data/x2/f.zvm
    // inside /data/x.
    QDir().mkpath(root + "/data/x2");
    ZvTest::WriteFile(root + "/data/x/f.zvm");
    ZvTest::WriteFile(root + "/data/x2/f.zvm");
    // The link points to the folder, not to the file. The file new.zvm is never created, so its
    // row matches only if the existing folder part is resolved and the missing name is kept.
    QFile::link(root + "/data/x", root + "/link");
    const TCase cases[] = {
        {"identical", root + "/data/x/f.zvm", root + "/data/x/f.zvm", true, false},
        {"dot and dot-dot", root + "/data/./x/../x/f.zvm", root + "/data/x/f.zvm", true, false},
        {"through a link", root + "/link/f.zvm", root + "/data/x/f.zvm", true, false},
        {"case differs", root + "/data/x/F.zvm", root + "/data/x/f.zvm", false, false},
        {"missing file, existing folder", root + "/link/new.zvm", root + "/data/x/new.zvm", true, false},
        {"in the folder", root + "/data/x/f.zvm", root + "/data/x", false, true},
        {"in the folder given with a slash", root + "/data/x/f.zvm", root + "/data/x/", false, true},
        {"below the folder", root + "/data/x/f.zvm", root + "/data", false, true},
        {"sibling with a longer name", root + "/data/x2/f.zvm", root + "/data/x", false, false},
        {"folder of another case", root + "/data/x/f.zvm", root + "/DATA", false, false},
        {"empty path", QString(), root, false, false},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(PathCompare::Same(c.a, c.b), c.same) << c.name;
        EXPECT_EQ(PathCompare::IsInside(c.a, c.b), c.inside) << c.name;
    }
    // The file is reached through the link and a trailing slash here. The parent's parent is
    // refused, although IsInside accepts it in the "below the folder" row.
    EXPECT_TRUE(PathCompare::IsDirectlyIn(root + "/data/x/f.zvm", root + "/link/"));
    EXPECT_FALSE(PathCompare::IsDirectlyIn(root + "/data/x/f.zvm", root + "/data"));
}
