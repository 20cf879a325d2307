// Dropping 100 dragged topics from one user book onto another's tree: the drop handling
// from the drop event to the rebuilt trees (topics written with content, order and
// parents, both modules committed and reloaded). Copy, and move with Shift, which also
// deletes the topics from the source book. The books are made afresh for each round in a
// folder of the run; making them and the drag's payload is not timed.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>

#include "BenchStudyEnv.h"
#include "TDictionary.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"

namespace {

TBenchStudyEnv& Env()
{
    static TBenchStudyEnv& env = Bench::Keep<TBenchStudyEnv>("zv_bench_topicsdnd");
    return env;
}

constexpr int Dragged = 100;

struct TBooks {
    std::shared_ptr<TBook> source, target;
    std::unique_ptr<TfmBookTopics> from, to;
    std::unique_ptr<QMimeData> data;
};

std::shared_ptr<TBook> MakeBook(const QString& path, const QString& prefix, int count)
{
    auto book = TBook::CreateNew(path, {.Title = prefix});
    // Ten chapters of ten sections, so the drop also writes parents.
    book->BeginTransaction();
    int32_t chapter = 0;
    for (int i = 0; i < count; ++i) {
        const QString subject = prefix + QString::number(i);
        const QByteArray content = "{\\rtf1 " + subject.toUtf8() + " with some text to copy along}";
        const bool child = i % 10 != 0;
        const int32_t id = book->AddTopic(subject, content, child, false, child ? chapter : 0, subject);
        if (!child)
            chapter = id;
    }
    book->CommitTransaction();
    book->LoadTopics(0);
    return book;
}

std::unique_ptr<TfmBookTopics> ShowTree(const TModulePtr& module)
{
    auto frame = std::make_unique<TfmBookTopics>();
    frame->SetDragEnabled(true);
    frame->resize(300, 600);
    frame->show();
    frame->LoadTree(module);
    return frame;
}

TBooks Prepare(QTemporaryDir& dir, int round)
{
    TBooks b;
    b.source = MakeBook(dir.filePath(QStringLiteral("s%1.gbk.zvm").arg(round)), QStringLiteral("Source "), Dragged);
    b.target = MakeBook(dir.filePath(QStringLiteral("t%1.gbk.zvm").arg(round)), QStringLiteral("Target "), 20);
    b.from = ShowTree(b.source);
    b.to = ShowTree(b.target);
    // The ten chapters are selected: their sections travel with them.
    QItemSelection rows;
    for (int r = 0; r < b.from->Model()->rowCount(); ++r)
        rows.select(b.from->Model()->index(r, 0), b.from->Model()->index(r, 0));
    b.from->vt->selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    b.data.reset(b.from->MakeDragData());
    return b;
}

void DropAfterFirstRow(TBooks& b, Qt::KeyboardModifiers keys)
{
    QWidget* viewport = b.to->vt->viewport();
    const QRect row = b.to->vt->visualRect(b.to->Model()->index(0, 0));
    const QPoint at(row.center().x(), row.bottom() - 1);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, b.data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, actions, b.data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(at, actions, b.data.get(), Qt::LeftButton, keys);
    QCoreApplication::sendEvent(viewport, &drop);
    if (!drop.isAccepted())
        throw std::runtime_error("the drop was refused");
}

void RunDrops(benchmark::State& state, Qt::KeyboardModifiers keys)
{
    Env();
    QTemporaryDir dir;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TBooks books = Prepare(dir, round++);
        state.ResumeTiming();
        DropAfterFirstRow(books, keys);
        state.PauseTiming();
        if (books.target->Topics.Count() != 20 + Dragged)
            state.SkipWithError("the topics did not arrive");
        books = {};
        state.ResumeTiming();
    }
}

void BM_TopicsDropCopy100(benchmark::State& state)
{
    RunDrops(state, Qt::NoModifier);
}
BENCHMARK(BM_TopicsDropCopy100)->Unit(benchmark::kMillisecond);

void BM_TopicsDropMove100(benchmark::State& state)
{
    RunDrops(state, Qt::ShiftModifier);
}
BENCHMARK(BM_TopicsDropMove100)->Unit(benchmark::kMillisecond);

} // namespace
