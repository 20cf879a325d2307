#pragma once
// The book search's run: one statement per module of the scope, the module's search data
// built first when it has none (with a notice over the results while that takes), the
// hits of dictionary-like modules put in topic-tree order, the user asked between modules
// whether a pressed Esc means stop, and the outcome told in the pane's status line. No
// widgets here: the pane hands in what to show through the hooks.
#include <cstdint>
#include <functional>
#include <vector>
#include <QString>
#include <QStringList>
#include "TModule.h"
#include "zvBookSearchSql.h"

class QObject;

// The parameters one module was searched with, kept beside its hits for showing them and
// for marking the words where a hit is shown.
struct TSearchParams {
    TModulePtr Module;
    uint8_t SearchType = TBookSearchOptions::AllWords;
    bool IgnoreCase = true;
    bool WholeWords = false;
    bool SearchSubjects = false;
    bool SearchContent = true;
    QStringList Words;

    TBookSearchOptions Options() const
    {
        return {SearchType, IgnoreCase, WholeWords, SearchSubjects, SearchContent};
    }
};

// The hits of one module, in the order they are shown.
struct TBookSearchHits {
    TSearchParams Params;
    std::vector<int32_t> TopicIds;
};

// What a run tells its pane.
struct TBookSearchRunHooks {
    std::function<void(const QString& text)> ShowStatus;  // the status line
    // A notice over the results while a module's search data is built; an empty text
    // takes it away. The pane paints it before the build starts.
    std::function<void(const QString& text)> ShowOverlay;
    // Whether Esc was pressed since the last call (asked between modules).
    std::function<bool()> EscPressed;
    std::function<void(TBookSearchHits&& hits)> AddResults;
    QObject* Owner = nullptr;  // the window the questions belong to
};

enum class TBookSearchRunResult {
    Done,             // every module searched (or the user went on after each question)
    Stopped,          // the user stopped at the Esc question or after an error
    NoModules,        // the scope is empty: the pane offers its scope menu
    ReadingPlansOnly, // only reading plans in scope: nothing searched
};

namespace BookSearch {

// The name a module goes by in the messages: its abbreviation, else its title.
QString ModuleName(const TModule& module);

// Searches one module and hands its hits to AddResults (nothing when there are none).
// Answers the number of hits. A statement error raises the access layer's error.
int SearchModule(const TModulePtr& module, const QStringList& words, const TBookSearchOptions& options,
                 const TBookSearchRunHooks& hooks);

// Searches every module in scope order. Reading plans are left out. Messages go through
// the program's message box.
TBookSearchRunResult RunScope(const TModules& scope, const QStringList& words, const TBookSearchOptions& options,
                              const TBookSearchRunHooks& hooks);

// Hits of dictionaries and the kinds built on them come in topic-tree order.
bool OrdersByTopicTree(const TModule& module);

} // namespace BookSearch
