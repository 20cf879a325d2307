// The picture window and the picture viewer: a step to the next and to the previous
// picture of a 5,000-topic book whose three pictures lie at the start, the middle and
// the end (each step walks the whole book: to the picture and on to see whether another
// follows), and a repaint of a 4000 x 3000 picture fitted to the window in good quality.
// The book is made in a folder of the run; samples/ is not touched.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>

#include "BenchStudyEnv.h"
#include "TDictionary.h"
#include "TfmMapView.h"
#include "TfrmMapView.h"
#include "zvModuleCreation.h"
#include "zvSqlite.h"

namespace {

// Times stepping between pictures in a generated book and repainting a large picture in the
// viewer. PictureBook writes the module file on its first call, reopens it as a TBook and hands
// the same book to later callers. StepFrom puts the window on one end picture untimed, then times
// a single step, which must land on the middle one. The repaint benchmark makes its own image and
// does not use the book.
constexpr int kTopics = 5000;
// Topic ids count from 1. The step benchmarks start at 1 and 5000 and StepFrom expects 2500, so a
// change here must be made there too.
constexpr int kPictureTopics[] = {1, 2500, 5000};

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_pictures");
    return env;
}

// RTF holds picture data as hex text unless told otherwise, so each PNG byte becomes two
// characters.
QByteArray PngHex(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0xFF336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toHex();
}

std::shared_ptr<TBook> PictureBook()
{
    // The lambda is called on the spot as the argument, and the static reference makes this happen
    // once, on the first call.
    static std::shared_ptr<TBook>& book = Bench::Keep<std::shared_ptr<TBook>>([] {
        const QString path = Env().home.path() + QStringLiteral("/pictures.zvm");
        sqlite3* db = ModuleCreation::WriteNewFile(
            path,
            {ModuleFormat::CreateTopicsSql, ModuleFormat::CreateTopicsOrderIndexSql, ModuleFormat::CreateContentSql,
             ModuleFormat::CreateConfigSql},
            {{"type", 3}, {"id", "pictures"}, {"title", "Picture book"}, {"abbrev", "PB"}});
        const QByteArray picture = "{\\pict\\pngblip " + PngHex(400, 300) + "}";
        sql_exec(db, "pragma synchronous=off; begin;");
        for (int t = 1; t <= kTopics; ++t) {
            QByteArray body = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Topic " + QByteArray::number(t)
                              + " tells of the places on the map and the roads between them.\\par ";
            if (std::find(std::begin(kPictureTopics), std::end(kPictureTopics), t) != std::end(kPictureTopics))
                body += picture;
            // Closes the RTF group opened at the start of the body; the picture has to be added
            // before this brace to be part of the topic.
            body += "}";
            // Every topic has parent 0 and its own number as its order, so the book is a flat list
            // in which topic 2500 is the 2500th.
            sql_exec_params(db, "insert into topics(id, pid, subject, rel_order) values(?,0,?,?)",
                            {t, "Topic " + QByteArray::number(t), t});
            sql_exec_params(db, "insert into content(topic_id, data) values(?,?)", {t, body});
        }
        sql_exec(db, "commit;");
        sql_close(db);
        db = OpenModuleDatabase(path, TModuleOpenMode::ReadWrite);
        auto config = std::make_unique<TModuleConfig>();
        // The config is read through the new handle before both are passed to TBook, since the
        // move leaves this pointer empty.
        config->ReadFrom(db);
        auto module = std::make_shared<TBook>(db, std::move(config), path);
        module->LoadTopics(0);
        return module;
    }());
    return book;
}

void StepFrom(benchmark::State& state, int topic, bool forward)
{
    Env();
    auto book = PictureBook();
    TfrmMapView window;
    window.show();
    for (auto _ : state) {
        state.PauseTiming();
        // Returns to the starting picture each round; without it the second step would start from
        // the middle picture.
        window.ShowModuleImage(book, topic, 1);
        state.ResumeTiming();
        window.StepImage(forward);
        state.PauseTiming();
        // Both directions meet here: the next picture after topic 1 and the previous one before
        // topic 5000 are both in topic 2500.
        if (window.GetImageSource().TopicId != 2500)
            state.SkipWithError("the step did not reach the middle picture");
        state.ResumeTiming();
    }
}

void BM_PictureStepNext(benchmark::State& state)
{
    StepFrom(state, 1, true);
}
BENCHMARK(BM_PictureStepNext)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PictureStepPrevious(benchmark::State& state)
{
    StepFrom(state, 5000, false);
}
BENCHMARK(BM_PictureStepPrevious)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ViewerRepaintFitPage(benchmark::State& state)
{
    Env();
    QImage picture(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        // Format_RGB32 stores one 32-bit value per pixel, so a row can be written as QRgb. For x =
        // 300, y = 5 the pixel is red 44, green 5, blue 41.
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    TfmMapView view;
    view.resize(1280, 900);
    view.show();
    view.LoadGraphic(picture);
    view.cmdZoomPage->trigger();
    QCoreApplication::processEvents();
    // An error set before the loop keeps the loop from running, so no time is reported for another
    // zoom mode or quality.
    if (view.ZoomMode() != ZvMapZoom::zmFitPage || !view.cmdQualityGood->isChecked())
        state.SkipWithError("not fitted in good quality");
    for (auto _ : state)
        view.Viewer->viewport()->repaint();
    state.counters["scale%"] = view.Scale() * 100;
}
BENCHMARK(BM_ViewerRepaintFitPage)->Unit(benchmark::kMillisecond);

} // namespace
