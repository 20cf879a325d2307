// Module archives: listing a ZIP of 1,000 items, and extracting the bundled KJV (7.4 MB,
// deflated inside a ZIP) with progress reports, the way installing a module archive does.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#include "BenchData.h"
#include "zvZipUtils.h"

namespace {

// Both benchmarks share one fixture, which Bench() makes on first use, outside the timed loops.
// Its constructor writes two ZIP files into a temporary folder through Write, and ok records
// whether both were written. Each benchmark checks ok before its loop, so a failed setup is
// reported as an error instead of being timed.
struct TBenchArchive {
    QTemporaryDir dir;
    QString manyItems;
    QString kjvZip;
    bool ok = true;

    TBenchArchive()
    {
        UseBenchFolders();
        manyItems = dir.path() + "/many.zip";
        kjvZip = dir.path() + "/kjv.zip";
        QByteArray text(2000, 'm');
        std::vector<std::pair<QByteArray, QByteArray>> items;
        for (int i = 0; i < 1000; ++i)
            items.emplace_back("modules/module" + QByteArray::number(i) + ".zvm", text);
        ok = Write(manyItems, items);
        QFile kjv(BenchSamplesDir() + "/kjv.ont");
        // The chain stops at the first failure, so ok ends true only if both archives were
        // written.
        ok = ok && kjv.open(QIODevice::ReadOnly) && Write(kjvZip, {{"kjv.ont", kjv.readAll()}});
    }

    static bool Write(const QString& path, const std::vector<std::pair<QByteArray, QByteArray>>& items)
    {
        archive* a = archive_write_new();
        archive_write_set_format_zip(a);
        bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
        for (const auto& [name, data] : items) {
            archive_entry* e = archive_entry_new();
            archive_entry_set_pathname(e, name.constData());
            archive_entry_set_filetype(e, AE_IFREG);
            archive_entry_set_perm(e, 0644);
            archive_entry_set_size(e, data.size());
            // After a failure ok stays false and nothing more is written, yet each entry is still
            // freed below. A short write counts as a failure too.
            ok = ok && archive_write_header(a, e) == ARCHIVE_OK
                 && archive_write_data(a, data.constData(), data.size()) == data.size();
            archive_entry_free(e);
        }
        // Close stands left of && so that it runs even after an earlier failure; it writes the
        // ZIP's central directory, so its result counts too.
        ok = archive_write_close(a) == ARCHIVE_OK && ok;
        archive_write_free(a);
        return ok;
    }
};

TBenchArchive& Bench()
{
    // Before :: a function name is ignored in lookup, so this reaches the namespace, not this
    // function.
    static TBenchArchive& bench = Bench::Keep<TBenchArchive>();
    return bench;
}

void ListThousandItems(benchmark::State& state)
{
    TBenchArchive& b = Bench();
    if (!b.ok)
        return state.SkipWithError("archives not written");
    for (auto _ : state) {
        // New in each round, so the count checked below belongs to this listing alone.
        QStringList items;
        QUuid id;
        ListArchiveModules(b.manyItems, items, {}, id);
        if (items.size() != 1000)
            return state.SkipWithError("not all items listed");
    }
}

void ExtractKjvWithProgress(benchmark::State& state)
{
    TBenchArchive& b = Bench();
    if (!b.ok)
        return state.SkipWithError("archives not written");
    const QString target = b.dir.path() + "/staging";
    qint64 reports = 0;
    for (auto _ : state) {
        const bool ok = ExtractArchiveItem(b.kjvZip, ArchiveFormatId(0x01), "kjv.ont", {},
                                           [&](bool, qint64) { ++reports; }, false, target);
        if (!ok)
            return state.SkipWithError("extraction failed");
    }
    // The sum over all rounds is divided by their number: 500 reports in 10 rounds show as 50.
    state.counters["reports"] = benchmark::Counter(double(reports), benchmark::Counter::kAvgIterations);
}

BENCHMARK(ListThousandItems)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtractKjvWithProgress)->Unit(benchmark::kMillisecond);

} // namespace
