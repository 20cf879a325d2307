// Fuzzing of the RTF reader and writer. Each input is read as RTF and as the native
// stream, turned into plain text, written back natively and read again; the second
// reading must give the same plain text. Built with address and undefined-behaviour
// checks only when ZV_BUILD_FUZZ is on; run it through run_fuzz.sh.
//
// Standalone (default): zv_fuzz_rtf [seconds] [seed] [corpus files...]
//   or zv_fuzz_rtf --replay file: runs one saved input.
//   mutates built-in and given seed documents at random until the time is up.
// With libFuzzer (clang, -DZV_FUZZ_LIBFUZZER): the usual LLVMFuzzerTestOneInput.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include <QByteArray>
#include <QFile>
#include <QtGlobal>
#include <QString>
#include "RvPlainText.h"
#include "RvRtfReader.h"
#include "RvRtfWriter.h"

#if defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define ZV_HAVE_SANITIZER_API 1
#endif
#endif

namespace {
const QByteArray* g_current = nullptr;

void SaveCurrent(const char* file)
{
    if (!g_current)
        return;
    if (FILE* f = std::fopen(file, "wb")) {
        std::fwrite(g_current->constData(), 1, size_t(g_current->size()), f);
        std::fclose(f);
        std::fprintf(stderr, "input written to %s\n", file);
    }
}

void OneInput(const QByteArray& data)
{
    g_current = &data;
    RvDocument doc;
    RvRtfReader::Read(data, doc);
    const QString text = RvPlainText::FromDocument(doc);
    QString bare;
    RvPlainText::FromRtfContent(data, bare);

    RvDocument native;
    RvRtfReadOptions opt;
    opt.nativeStyles = RvNativeStyles::Replace;
    RvRtfReader::Read(data, native, nullptr, opt);

    const QByteArray written = RvRtfWriter::WriteNative(doc);
    RvDocument again;
    if (!RvRtfReader::Read(written, again, nullptr, opt).ok) {
        SaveCurrent("fuzz-failure.rtf");
        std::fprintf(stderr, "native stream could not be read back\n");
        std::abort();
    }
    if (RvPlainText::FromDocument(again) != text) {
        SaveCurrent("fuzz-failure.rtf");
        std::fprintf(stderr, "first:  %s\nsecond: %s\nnative: %s\n", qPrintable(text),
                     qPrintable(RvPlainText::FromDocument(again)), written.constData());
        std::fprintf(stderr, "plain text changed in a native round trip\n");
        std::abort();
    }
    (void)RvRtfWriter::Write(doc);
    g_current = nullptr;
}
}

#ifdef ZV_FUZZ_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OneInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
#else

namespace {
const char* const kSeeds[] = {
    "{\\rtf1\\ansi\\ansicpg0\\deff0{\\fonttbl{\\f0\\fcharset0 Tahoma;}{\\f2\\fcharset161 G;}}"
    "{\\colortbl\\red0\\green0\\blue0;\\red51\\green153\\blue51;}{\\fs20\\cf0 In the beginning"
    "{\\field{\\*\\fldinst HYPERLINK \"zv://[strong]?t=H7225&|_STRONG_H7225|_IGNORE_\"}"
    "{\\fldrslt \\cf1\\fs20\\f4\\super  H7225}} God\\par\\sb140 {\\f2 \\'e1\\'e2}}}",
    "{\\rtf1{\\trowd\\cellx\\cellx{{\\intbl A\\cell}{\\intbl B\\par C\\cell}}\\intbl\\row}after}",
    "{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\pard\\intbl a\\cell\\cell\\row"
    "\\trowd\\cellx2000\\pard\\intbl\\itap2 x\\nestcell{\\*\\nesttableprops\\trowd\\cellx900\\nestrow}"
    "\\pard\\intbl\\itap1\\cell\\row\\pard z}",
    "{\\rtf1\\uc2 \\u-10179xx\\u-8704yy{\\*\\bkmkstart b}{\\pict\\pngblip\\picwgoal30 89504e47}"
    "{\\field{\\*\\fldinst HYPERLINK \"a%20b\"}{\\fldrslt {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt y}}}}}",
    "{\\rtf1 {\\*\\zvstylesheet{\\*\\zvtextstyle name=a;b=1;}{\\*\\zvparastyle al=2;}}"
    "{\\*\\zvi\\zvts0\\zvps0 tag}{\\b x}{\\*\\zvi\\zvts-1\\zvbw3\\zvobj t}{\\par}{\\*\\zvcp c}"
    "{\\*\\zvi\\zvts-60\\zvtl1\\zvtopt3 }\\trowd\\cellx100\\pard\\intbl q\\cell\\row}",
    "{\\rtf1\\pard\\qc\\li300\\brdrb\\brdrs\\brdrw15\\brdrcf1\\tqr\\tx500 a\\tab b\\line c\\par\\par}",
};
const char* const kTokens[] = {
    "{", "}", "\\", "\\par ", "\\line ", "\\tab ", "\\cell ", "\\row ", "\\nestcell ", "\\nestrow ",
    "\\intbl ", "\\itap3 ", "\\trowd ", "\\cellx", "\\clmgf", "\\clmrg", "\\clvmgf", "\\clvmrg",
    "\\pict ", "\\pngblip ", "\\bin", "\\bin-1 ", "\\bin99999999 ", "\\u", "\\u-", "\\uc9 ", "\\'",
    "\\'ff", "{\\field{\\*\\fldinst HYPERLINK \"", "\"}{\\fldrslt ", "{\\*\\", "\\*", "\\fs",
    "\\f", "\\cf", "\\fcharset128 ", "{\\fonttbl", "{\\colortbl", ";", "\\red255", "2147483647",
    "-2147483648", "99999999999999", "{\\*\\zvi\\zvts", "\\zvobj", "{\\*\\zvcp ", "{\\*\\zvname ",
    "\\zvtl", "\\zve", "{\\*\\bkmkstart ", "\\pard ", "\\plain ", "\\v ", "%", "%zz", "\\zvts-60",
};

QByteArray Mutate(const QByteArray& in, const std::vector<QByteArray>& pool, std::mt19937& rng)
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
            d.insert(pos, kTokens[rnd(sizeof kTokens / sizeof kTokens[0])]);
            break;
        case 4:
            if (!d.isEmpty())
                d.remove(pos, qsizetype(rnd(16)) + 1);
            break;
        case 5:
            if (!d.isEmpty() && d.size() < 200000) {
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
}

int main(int argc, char** argv)
{
    // Damaged pictures make the image plugins complain on every input.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
#ifdef ZV_HAVE_SANITIZER_API
    __sanitizer_set_death_callback([] { SaveCurrent("fuzz-crash.rtf"); });
#endif
    if (argc > 2 && std::string(argv[1]) == "--replay") {
        QFile f(QString::fromLocal8Bit(argv[2]));
        if (!f.open(QIODevice::ReadOnly))
            return 2;
        OneInput(f.readAll());
        std::printf("no failure\n");
        return 0;
    }
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : std::random_device{}();
    std::vector<QByteArray> pool;
    for (const char* s : kSeeds)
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
        OneInput(s), ++runs;
    while (std::chrono::steady_clock::now() < end) {
        for (int i = 0; i < 64; ++i) {
            const QByteArray input = Mutate(pool[rng() % pool.size()], pool, rng);
            OneInput(input);
            ++runs;
            // Interesting survivors widen the pool a little.
            if (rng() % 512 == 0 && pool.size() < 256)
                pool.push_back(input);
        }
    }
    std::printf("zv_fuzz_rtf: %lld inputs in %d s, seed %u, no failure\n", runs, seconds, seed);
    return 0;
}
#endif
