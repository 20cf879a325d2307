// Fuzzing of the RTF reader and writer. Each input is read as RTF and as the native
// stream, turned into plain text, written back natively and read again; the second
// reading must give the same plain text. Built with address and undefined-behaviour
// checks only when ZV_BUILD_FUZZ is on; run it through run_fuzz.sh.
//
// Standalone (default): zv_fuzz_rtf [seconds] [seed] [corpus files...]
//   or zv_fuzz_rtf --replay file: runs one saved input.
//   mutates built-in and given seed documents at random until the time is up.
// With libFuzzer (clang, -DZV_FUZZ_LIBFUZZER): the usual LLVMFuzzerTestOneInput.
#include <cstdio>
#include <QByteArray>
#include <QtGlobal>
#include "FuzzMutator.h"
#include <QString>
#include "RvPlainText.h"
#include "RvRtfReader.h"
#include "RvRtfWriter.h"

namespace {
void OneInput(const QByteArray& data)
{
    ZvFuzz::CurrentInput = &data;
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
        ZvFuzz::SaveCurrent("fuzz-failure.rtf");
        std::fprintf(stderr, "native stream could not be read back\n");
        std::abort();
    }
    if (RvPlainText::FromDocument(again) != text) {
        ZvFuzz::SaveCurrent("fuzz-failure.rtf");
        std::fprintf(stderr, "first:  %s\nsecond: %s\nnative: %s\n", qPrintable(text),
                     qPrintable(RvPlainText::FromDocument(again)), written.constData());
        std::fprintf(stderr, "plain text changed in a native round trip\n");
        std::abort();
    }
    (void)RvRtfWriter::Write(doc);
    ZvFuzz::CurrentInput = nullptr;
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
}

int main(int argc, char** argv)
{
    // Damaged pictures make the image plugins complain on every input.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return ZvFuzz::RunStandalone(argc, argv, {.Name = "zv_fuzz_rtf", .CrashFile = "fuzz-crash.rtf", .Seeds = kSeeds,
                                              .Tokens = kTokens, .GrowLimit = 200000, .OneInput = OneInput});
}
#endif
