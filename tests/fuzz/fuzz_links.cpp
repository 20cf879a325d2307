// Fuzzing of the internal link parser and its writers. Each input is parsed as a link
// target (alone and as a list) with Ctrl held and without module or volume managers, so
// names are read but resolve to nothing; besides surviving, the parser must keep three
// promises: the list holds one
// entry per "zv://" part, the verse ranges it reads are written and read back unchanged,
// and inline text values survive encoding. Built with address and undefined-behaviour
// checks only when ZV_BUILD_FUZZ is on.
//
// Standalone (default): zv_fuzz_links [seconds] [seed] [corpus files...]
//   or zv_fuzz_links --replay file: runs one saved input.
//   mutates built-in and given seed targets at random until the time is up.
// With libFuzzer (clang, -DZV_FUZZ_LIBFUZZER): the usual LLVMFuzzerTestOneInput.
#include <cstdio>
#include <random>
#include <vector>
#include <QByteArray>
#include "FuzzMutator.h"
#include "ISystemInput.h"
#include "TURLData.h"
#include "zvAppContext.h"
#include "zvLinks.h"

namespace {

[[noreturn]] void Fail(const char* what)
{
    ZvFuzz::SaveCurrent("fuzz-failure.link");
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Ctrl is held throughout, so popup mode 2 takes its popup branch.
class THeldCtrl final : public TSystemInput {
public:
    Qt::KeyboardModifiers KeyboardModifiers() const override { return Qt::ControlModifier; }
};

// The run's context with the held Ctrl, for the whole fuzzing process.
void InstallCatalogue()
{
    static TAppContext context;
    static THeldCtrl ctrl;
    context.Provide<ISystemInput>(&ctrl);
}

int LinkPieces(const QByteArray& target)
{
    int n = 0;
    for (const QByteArray& piece : target.split('|'))
        n += piece.startsWith(ZvLinks::Scheme) ? 1 : 0;
    return n;
}

void OneInput(const QByteArray& data)
{
    ZvFuzz::CurrentInput = &data;
    IURLsData list;
    ParseURLList(data, nullptr, QStringLiteral("bible"), list, data.size() % 2 == 0);
    if (int(list.size()) != qMax(1, LinkPieces(data)))
        Fail("the list does not hold one entry per link");

    for (const IURLDataPtr& link : list) {
        (void)link->GetTxt();
        (void)link->GetAnchor();
        (void)link->GetAnchorEnd();
        const TBCVRs ranges = link->GetRanges();
        if (link->IsModuleLink() || ranges.empty())
            continue;
        // A range whose end could not be read has Last 0, which is written as First alone.
        const TBCVRs back = TURLData(ZvLinks::MakeBibleLink(ranges)).GetRanges();
        if (back.size() != ranges.size())
            Fail("verse ranges lost when written and read back");
        for (size_t i = 0; i < ranges.size(); ++i)
            if (!SameBcvr(back[i], ranges[i]))
                Fail("a verse range changed when written and read back");
    }
    if (ZvLinks::DecodeTxtValue(ZvLinks::EncodeTxtValue(data)) != data)
        Fail("an inline text did not survive encoding");
    TBCVR marked;
    if (ZvLinks::ReadXrefMarker(data, marked) &&
        !ZvLinks::ReadXrefMarker(ZvLinks::MakeXrefMarker(marked), marked))
        Fail("a cross-reference marker could not be read back");
    ZvFuzz::CurrentInput = nullptr;
}
}

#ifdef ZV_FUZZ_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool installed = (InstallCatalogue(), true);
    (void)installed;
    OneInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
#else

namespace {
const char* const kSeeds[] = {
    "zv://[strong]?t=H7225&|_STRONG_H7225|_IGNORE_",
    "zv://[morph]?t=N-NSM&&popup=2|_IGNORE_|zv://*.*?txt=%7B%5Cb+x%7D|_MORPH_N-NSM|",
    "zv://bible.KJV?id=43.3.16-43.3.18,1.1.1&popup=2&rpsid=7&rpmodid=my_plan|_XREF_1:2|_IGNORE_",
    "zv://bible.*?id=43_3_16_4_2;1.1|zv://cmt.c?t=43.3.16#a-b|zv://d?tid=3#x#",
    "zv://[cmd]?cmd=ListTopics&T=a%3Db&vid=43.3.16|zv://[self]?tid=1|zv://dct.s\xc5\x82ownik?t=mi\xc5\x82",
};
const char* const kTokens[] = {
    "zv://", "|", "?", "#", "&", "=", "-", ":", ",", ";", "_", ".", "*", "bible.", "cmt.", "dct.",
    "bk.", "book.", "map.", "media.", "*.", "[strong]", "[morph]", "[self]", "[cmd]", "t=", "tid=",
    "cmd=", "txt=", "vid=", "popup=", "popup=2", "rpsid=", "rpsid=99999999999", "id=", "43.3.16",
    "255.255.255", "256.1.1", "-43.4.2", "%", "%3D", "%26", "%zz", "+", "_XREF_", "_XREF_-1:2147483648",
    "_NEXT_", "\xc3\xa9", "\xc3", "\xff", "\xe2\x80\x94", "\xf0\x9f\x98\x80", "\xed\xa0\x80",
    "2147483647", "99999999999999999999",
};

QByteArray Mutate(const QByteArray& in, const std::vector<QByteArray>& pool, std::mt19937& rng)
{
    QByteArray d = in;
    auto rnd = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    const int count = 1 + int(rnd(6));
    for (int k = 0; k < count; ++k) {
        const qsizetype pos = qsizetype(rnd(size_t(d.size()) + 1));
        switch (rnd(6)) {
        case 0:  // a grammar token
            d.insert(pos, kTokens[rnd(std::size(kTokens))]);
            break;
        case 1:  // any byte
            d.insert(pos, char(rng() & 0xFF));
            break;
        case 2:  // delete a run
            d.remove(pos, qsizetype(rnd(8)));
            break;
        case 3:  // overwrite a byte
            if (pos < d.size())
                d[pos] = char(rng() & 0xFF);
            break;
        case 4: {  // splice a piece of another seed
            const QByteArray& other = pool[rnd(pool.size())];
            const qsizetype from = qsizetype(rnd(size_t(other.size()) + 1));
            d.insert(pos, other.mid(from, qsizetype(rnd(40))));
            break;
        }
        default:  // repeat a run (long lists, long names)
            d.insert(pos, d.mid(pos, qsizetype(rnd(16))).repeated(int(1 + rnd(20))));
            break;
        }
    }
    return d.left(1 << 14);
}
}

int main(int argc, char** argv)
{
    InstallCatalogue();
    return ZvFuzz::RunStandalone(argc, argv, {.Name = "zv_fuzz_links", .CrashFile = "fuzz-crash.link", .Seeds = kSeeds,
                                              .OneInput = OneInput, .OwnMutator = Mutate});
}
#endif
