#pragma once
// The program's one binding to PCRE2 (8-bit code units). Patterns and subjects are
// byte strings: UTF-8 when the Utf8 option is set, single bytes otherwise.
//
// Patterns that come from files (a Bible module's text rules) are compiled "bounded": a
// pattern such as (a+)+$ would otherwise backtrack for minutes on one long verse. A
// bounded pattern runs with small match, depth and heap limits, and with the engine
// calling back before every item of the pattern, where a budget of processor time is
// checked: the limits alone count backtracking steps, not the scans between them, so
// a*a*(c|d) would still take half a second on a 30 KB verse. One search thus never takes
// more than a few milliseconds; running out is reported as TPcreResult::LimitHit, never
// as a silent "no match". The budget counts the thread's own processor time, so a busy
// machine that leaves the thread waiting does not cut a sensible rule short.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include <QByteArray>
#include <QString>

// Option bits as the rest of the program passes them around.
namespace PcreOpt {
enum : unsigned {
    Anchored = 1u << 0,
    Caseless = 1u << 1,
    DollarEndOnly = 1u << 2,
    DotAll = 1u << 3,
    Extended = 1u << 4,
    Extra = 1u << 5,  // strict escapes: already PCRE2's default behaviour
    Multiline = 1u << 6,
    Ungreedy = 1u << 7,
    NoAutoCapture = 1u << 8,
    Utf8 = 1u << 9,
};
}

enum class TPcreResult { NoMatch, Match, LimitHit };

// The processor time one search (or one Replace over a subject) of a bounded pattern may
// take, counted from construction on the constructing thread.
class TPcreBudget {
public:
    TPcreBudget();
    // Called by the engine's callbacks; looks at the clock only now and then.
    bool Tick() const;

private:
    int64_t m_endNs;
    mutable uint32_t m_ticks = 0;
};

// One successful match: byte offsets of the whole match (group 0) and every group.
class TPcreMatch {
public:
    bool Matched() const { return !m_spans.empty(); }
    int GroupCount() const { return int(m_spans.size()) - 1; }
    // Start offset of group i, -1 when the group did not take part.
    int Start(int i = 0) const;
    int End(int i = 0) const;
    bool HasGroup(int i) const { return Start(i) >= 0; }
    // Text of group i, empty when the group is absent or did not take part.
    QByteArray Group(int i) const;
    QByteArray Named(const char* name) const;

private:
    friend class TPcre;
    QByteArray m_subject;
    std::vector<std::pair<int, int>> m_spans;
    std::shared_ptr<const class TPcre> m_re;
};

class TPcre : public std::enable_shared_from_this<TPcre> {
public:
    ~TPcre();
    TPcre(const TPcre&) = delete;
    TPcre& operator=(const TPcre&) = delete;

    // Compiles a pattern; nullptr when it does not compile (error text in *error).
    static std::shared_ptr<TPcre> Compile(const QByteArray& pattern, unsigned options = 0,
                                          QString* error = nullptr);
    // The same for a pattern from a file: every search is bounded (see above).
    static std::shared_ptr<TPcre> CompileBounded(const QByteArray& pattern, unsigned options = 0,
                                                 QString* error = nullptr);
    bool Bounded() const { return m_context != nullptr; }

    // Searches from a byte offset; a bounded pattern may answer LimitHit. The budget, when
    // given, is shared with the caller's other searches over the same subject.
    TPcreResult Find(const QByteArray& subject, int startOffset, TPcreMatch* m,
                     const TPcreBudget* budget = nullptr) const;

    // Searches the subject from a byte offset; the match (if any) goes to *m. A bounded
    // pattern that runs out of its limits answers false here (Find tells the difference).
    bool Match(const QByteArray& subject, int startOffset = 0, TPcreMatch* m = nullptr) const;
    // Every non-overlapping match from the start.
    std::vector<TPcreMatch> MatchAll(const QByteArray& subject) const;
    // Replaces matches by a Perl-style replacement: $1, ${12}, ${name}, $& and $$. When a
    // bounded pattern runs out of its limits, the subject comes back unchanged and
    // *limitHit (when given) is set.
    QByteArray Replace(const QByteArray& subject, const QByteArray& replacement, bool all = true,
                       bool* limitHit = nullptr) const;

    int CaptureCount() const;
    // Number of a named group, -1 when the pattern has no such group.
    int GroupNumber(const char* name) const;
    unsigned Options() const { return m_options; }
    QByteArray Pattern() const { return m_pattern; }

private:
    TPcre() = default;
    static std::shared_ptr<TPcre> DoCompile(const QByteArray& pattern, unsigned options, bool bounded,
                                            QString* error);
    int NextStart(const QByteArray& subject, const TPcreMatch& m) const;
    int MatchOnce(const QByteArray& subject, int startOffset, void* matchData, void* context) const;
    void FillMatch(const QByteArray& subject, void* matchData, TPcreMatch* m) const;
    void* m_code = nullptr;     // pcre2_code_8*
    void* m_context = nullptr;  // pcre2_match_context_8* with the limits; bounded patterns only
    unsigned m_options = 0;
    QByteArray m_pattern;
};

using TPcrePtr = std::shared_ptr<TPcre>;
