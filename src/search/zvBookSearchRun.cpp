/*
 * Runs a book search over a set of modules, one after another, and reports through optional hooks.
 * RunScope drops reading plans, makes sure each remaining module has its search data, calls
 * SearchModule and adds up the counts; an error or Esc leads to a question that can end the run.
 * SearchModule turns the words into one SQL statement, collects the topic ids, sorts them by topic
 * tree for dictionaries and hands them over together with the search parameters. The hits go out
 * module by module, so those already delivered stay delivered when the run is stopped.
 */
#include "zvBookSearchRun.h"
#include "TDictionary.h"
#include "TModuleTexts.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvSqlite.h"
#include "zvTopicTreeOrder.h"

namespace BookSearch {

namespace {

// A prepared statement with its bound words, finalized on every way out.
class TBoundStatement {
public:
    TBoundStatement(sqlite3* db, const TBookSearchStatement& st) : m_db(db), m_stmt(sql_prepare(db, st.Sql))
    {
        // SQLite numbers its parameters from 1, so the first word, at index 0, is bound to 1.
        for (size_t i = 0; i < st.Params.size(); ++i)
            sql_bind_text(m_stmt, int(i) + 1, st.Params[i]);
    }
    ~TBoundStatement() { sql_finalize(m_db, m_stmt); }
    // A copy would finalize the same statement a second time.
    TBoundStatement(const TBoundStatement&) = delete;
    TBoundStatement& operator=(const TBoundStatement&) = delete;
    bool Step() { return sql_step(m_stmt); }
    int32_t Id() const { return sql_column_int(m_stmt, 0); }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
};

void Status(const TBookSearchRunHooks& hooks, const QString& text)
{
    if (hooks.ShowStatus)
        hooks.ShowStatus(text);
}

// Builds the module's search data when it has none, with the notice shown meanwhile.
void EnsureSearchData(TModule& module, const TBookSearchRunHooks& hooks)
{
    // The first argument tells the two calls apart: false here only asks, and true below does the
    // building.
    if (module.BuildSearchIndex(false, false))
        return;
    // The destructor takes the notice down even when the build throws, before RunScope shows its
    // error box.
    struct TOverlay {
        const TBookSearchRunHooks& hooks;
        ~TOverlay()
        {
            if (hooks.ShowOverlay)
                hooks.ShowOverlay(QString());
        }
    } overlay{hooks};
    if (hooks.ShowOverlay)
        hooks.ShowOverlay(TranslateFormat("rc_booksearch_createindex", {ModuleTexts::EscapeAmpersands(ModuleName(module))}));
    module.BuildSearchIndex(true, false);
}

} // namespace

QString ModuleName(const TModule& module)
{
    return module.Abbrev.isEmpty() ? module.Title : module.Abbrev;
}

bool OrdersByTopicTree(const TModule& module)
{
    // Classes derived from TDictionary count as well.
    return dynamic_cast<const TDictionary*>(&module) != nullptr;
}

int SearchModule(const TModulePtr& module, const QStringList& words, const TBookSearchOptions& options,
                 const TBookSearchRunHooks& hooks)
{
    if (!module || !module->IsSearchable())
        return 0;
    const TBookSearchStatement st = BuildSearchSql(*module, words, options);
    // No statement means there is nothing to look for, so the database is not touched.
    if (st.IsEmpty()) {
        Status(hooks, Translate("rc_booksearch_nomatches"));
        return 0;
    }
    const QString name = ModuleTexts::EscapeAmpersands(ModuleName(*module));
    Status(hooks, TranslateFormat("rc_booksearch_searching", {name}));
    TBookSearchHits hits;
    {
        // The inner block finalizes the statement before the sort uses the same connection and
        // before the hook gets the hits.
        TBoundStatement rows(module->Db, st);
        while (rows.Step())
            hits.TopicIds.push_back(rows.Id());
    }
    const int count = int(hits.TopicIds.size());
    if (count == 0) {
        Status(hooks, TranslateFormat("rc_booksearch_nomatchesin", {name}));
        return 0;
    }
    Status(hooks, TranslateFormat("rc_booksearch_found", {count, name}));
    if (OrdersByTopicTree(*module)) {
        try {
            TopicTreeOrder::SortByTopicTree(module->Db, hits.TopicIds);
        } catch (const std::exception&) {
            // A module without a readable topic tree keeps the order of the rows.
        }
    }
    // Filled by position, so the order here must follow the member order of Params.
    hits.Params = {module,          options.SearchType,     options.IgnoreCase, options.WholeWords,
                   options.SearchSubjects, options.SearchContent, words};
    // The hits are moved away here, which is why the count was taken earlier and is what gets
    // returned.
    if (hooks.AddResults)
        hooks.AddResults(std::move(hits));
    return count;
}

TBookSearchRunResult RunScope(const TModules& scope, const QStringList& words, const TBookSearchOptions& options,
                              const TBookSearchRunHooks& hooks)
{
    if (scope.empty()) {
        AppMessageBox(Translate("rc_booksearch_choosebooks"), MB_OK | MB_ICONINFORMATION, hooks.Owner);
        return TBookSearchRunResult::NoModules;
    }
    TModules modules;
    // Null entries are dropped here too, so the loop below can dereference each module.
    for (const TModulePtr& m : scope)
        if (m && m->GetKind() != mkReadingPlan)
            modules.push_back(m);
    if (modules.empty()) {
        AppMessageBox(Translate("rc_booksearch_readingplansonly"), MB_OK | MB_ICONINFORMATION, hooks.Owner);
        return TBookSearchRunResult::ReadingPlansOnly;
    }
    int total = 0, withHits = 0, searched = 0;
    TBookSearchRunResult result = TBookSearchRunResult::Done;
    for (const TModulePtr& module : modules) {
        try {
            EnsureSearchData(*module, hooks);
            const int hits = SearchModule(module, words, options, hooks);
            // Reached only when the module did not throw, so a failed one is left out of the
            // totals.
            ++searched;
            total += hits;
            withHits += hits > 0 ? 1 : 0;
        } catch (const std::exception& e) {
            const QString text = TranslateFormat("rc_booksearch_error", {ModuleTexts::EscapeAmpersands(ModuleName(*module))})
                                 + QStringLiteral("\r\r") + ExceptionMessage(e);
            // Any answer but Yes ends the run; Yes goes on with the next module, after the Esc
            // check.
            if (AppMessageBox(text, MB_YESNO | MB_ICONERROR, hooks.Owner) != IDYES) {
                result = TBookSearchRunResult::Stopped;
                break;
            }
        }
        // The statement of a module always runs to its end; Esc is looked at in between.
        if (hooks.EscPressed && hooks.EscPressed()
            && AppMessageBox(Translate("rc_booksearch_cancelsearch"), MB_YESNO | MB_ICONQUESTION, hooks.Owner)
                   == IDYES) {
            result = TBookSearchRunResult::Stopped;
            break;
        }
    }
    // Three modules with 5, 0 and 2 hits give a total of 7 in 2 modules. After a single module its
    // own message stays. A stopped run gets here as well, and its summary covers what was searched
    // until then.
    if (searched > 1)
        Status(hooks, TranslateFormat("rc_booksearch_found",
                                      {total, TranslateFormat("rc_booksearch_found_num_modules", {withHits})}));
    return result;
}

} // namespace BookSearch
