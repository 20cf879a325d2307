#pragma once
// A folder in which nothing new can be made, for the superuser too: its path is so long
// that only names up to a given length still fit below the system's limit on a path
// (4,095 bytes); a longer name, such as a probe file's or a temporary file's beside a
// file, fails with "file name too long". Permission bits would not do: the superuser,
// who runs the tests in CI, writes through them.
#include <algorithm>
#include <QDir>
#include <QString>
#include "TestEnv.h"

namespace ZvTest {

// Longest path the system takes, in bytes without the closing NUL.
constexpr int kLongestPath = 4095;

// A new empty folder (no closing "/") below the fake home in which names of at most
// `room` ASCII characters fit, and no longer one.
inline QString MakeCrampedFolder(int room)
{
    QString path = MakeTempDir(QStringLiteral("cramped"));
    const int wanted = kLongestPath - 1 - room;  // the "/" before the name
    while (path.size() + 1 < wanted) {
        // Pieces well below the longest name a folder may have (255 bytes), never
        // leaving a single character to go (a piece needs its "/" too).
        const int remaining = wanted - int(path.size());
        int piece = std::min(200, remaining - 1);
        if (remaining - 1 - piece == 1)
            --piece;
        path += u'/' + QString(piece, u'c');
    }
    if (path.size() != wanted || !QDir().mkpath(path))
        return {};
    return path;
}

}
