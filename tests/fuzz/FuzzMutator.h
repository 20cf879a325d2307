#pragma once
// What the standalone fuzz drivers share: keeping the input under test so a failure can
// be replayed, the byte-level mutation of a pool of seeds, and the time-boxed loop that
// feeds mutants to the driver.
//
//   driver --replay file               runs one saved input
//   driver [seconds] [seed] [files...] mutates the built-in seeds and the given files
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <vector>
#include <QByteArray>
#include <QFile>
#include <QString>

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define ZV_HAVE_SANITIZER_API 1
#endif
#endif

namespace ZvFuzz {

// The input the driver is working on; drivers set it on entry and clear it when done.
inline const QByteArray* CurrentInput = nullptr;
// Where a crashing input goes (written from the sanitizer's death callback).
inline const char* CrashFile = nullptr;

// Writes the current input to file, if there is one.
inline void SaveCurrent(const char* file)
{
    if (!CurrentInput)
        return;
    if (FILE* f = std::fopen(file, "wb")) {
        std::fwrite(CurrentInput->constData(), 1, size_t(CurrentInput->size()), f);
        std::fclose(f);
        std::fprintf(stderr, "input written to %s\n", file);
    }
}

using TPool = std::vector<QByteArray>;
using TMutator = QByteArray (*)(const QByteArray& in, const TPool& pool, std::mt19937& rng);

// One mutant of in, in one to eight steps: a flipped bit, a random byte, a token of the
// input's grammar (twice as likely as the others), a deleted run, a repeated run (only
// while the input is below growLimit bytes), the tail of another pool entry spliced in,
// or a cut.
inline QByteArray Mutate(const QByteArray& in, const TPool& pool, std::span<const char* const> tokens,
                         qsizetype growLimit, std::mt19937& rng)
{
    QByteArray d = in;
    auto rnd = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    const int count = 1 + int(rnd(8));
    for (int k = 0; k < count; ++k) {
        const qsizetype pos = qsizetype(rnd(size_t(d.size()) + 1));
        switch (rnd(8)) {
        case 0:
            if (!d.isEmpty())
                d[qsizetype(rnd(size_t(d.size())))] ^= char(1 << rnd(8));
            break;
        case 1:
            d.insert(pos, char(rnd(256)));
            break;
        case 2:
        case 3:
            d.insert(pos, tokens[rnd(tokens.size())]);
            break;
        case 4:
            if (!d.isEmpty())
                d.remove(pos, qsizetype(rnd(16)) + 1);
            break;
        case 5:
            if (!d.isEmpty() && d.size() < growLimit) {
                const qsizetype from = qsizetype(rnd(size_t(d.size())));
                d.insert(pos, d.mid(from, qsizetype(rnd(64)) + 1));
            }
            break;
        case 6: {
            const QByteArray& other = pool[rnd(pool.size())];
            d = d.left(pos) + other.mid(qsizetype(rnd(size_t(other.size()) + 1)));
            break;
        }
        default:
            d.truncate(pos);
            break;
        }
    }
    return d;
}

struct TDriver {
    const char* Name;       // in the closing line
    const char* CrashFile;  // where an input that crashes is saved
    std::span<const char* const> Seeds;
    std::span<const char* const> Tokens = {};  // for the shared mutator
    qsizetype GrowLimit = 0;                   // for the shared mutator
    void (*OneInput)(const QByteArray& data) = nullptr;
    TMutator OwnMutator = nullptr;  // a driver's own mutation instead of the shared one
};

// The standalone driver: replays one file, or mutates the seeds until the time is up.
// Mutants that survive join the pool now and then, so later ones build on them.
inline int RunStandalone(int argc, char** argv, const TDriver& d)
{
    CrashFile = d.CrashFile;
#ifdef ZV_HAVE_SANITIZER_API
    __sanitizer_set_death_callback([] { SaveCurrent(CrashFile); });
#endif
    if (argc > 2 && std::string(argv[1]) == "--replay") {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        d.OneInput(f.readAll());
        std::printf("no failure\n");
        return 0;
    }
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    TPool pool;
    for (const char* s : d.Seeds)
        pool.emplace_back(s);
    for (int i = 3; i < argc; ++i) {
        QFile f(QString::fromLocal8Bit(argv[i]));
        if (f.open(QIODevice::ReadOnly))
            pool.push_back(f.readAll());
    }
    std::mt19937 rng(seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long long runs = 0;
    for (const QByteArray& s : pool)
        d.OneInput(s), ++runs;
    while (std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 64; ++i) {
            const QByteArray& in = pool[rng() % pool.size()];
            const QByteArray input = d.OwnMutator ? d.OwnMutator(in, pool, rng)
                                                  : Mutate(in, pool, d.Tokens, d.GrowLimit, rng);
            d.OneInput(input);
            ++runs;
            if (rng() % 512 == 0 && pool.size() < 256)
                pool.push_back(input);
        }
    }
    std::printf("%s: %lld inputs in %d s, seed %u, no failure\n", d.Name, runs, seconds, seed);
    return 0;
}

} // namespace ZvFuzz
