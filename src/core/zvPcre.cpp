// Compiles byte patterns with PCRE2, searches with them and builds replacements. Searches go
// through Find, which makes match data for the call, runs MatchOnce and lets FillMatch copy the
// offsets into a TPcreMatch. MatchAll and Replace walk the subject with NextStart. For a bounded
// pattern Find copies the limits context and attaches a time budget that BudgetCallout checks;
// Replace spends one budget on its whole run, while MatchAll gives each search a new one.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "zvPcre.h"
#include <pcre2.h>
#include <ctime>
#include <new>
#include <optional>

namespace {
// The class holds its PCRE2 objects as void*, so users of the header do not need pcre2.h.
pcre2_code* Code(void* p) { return static_cast<pcre2_code*>(p); }

// Limits of a bounded pattern. The match limit counts backtracking steps per start
// position: 100,000 is far above what a sensible rule needs on a long verse (a lazy ".*?"
// over 30 KB takes about 30,000). Depth and heap limits only matter to the interpreter
// (the compiled code has its own small stack).
constexpr uint32_t kMatchLimit = 100000;
constexpr uint32_t kDepthLimit = 20000;
// PCRE2 takes this limit in kibibytes, so it is 8 MiB.
constexpr uint32_t kHeapLimitKiB = 8192;
// The processor time one search may take, looked at every so many callbacks (a callback
// costs a few nanoseconds, the clock a hundred or so).
constexpr int64_t kSearchBudgetNs = 5'000'000;
constexpr uint32_t kTicksPerClockCheck = 256;

int64_t ThreadCpuNs()
{
    // This clock differs from thread to thread, so a budget must be used on the thread that
    // constructed it.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

int BudgetCallout(pcre2_callout_block*, void* data)
{
    // Zero lets the search go on. A negative value ends it at once and becomes the result of
    // pcre2_match, where IsLimitError recognises it; a positive one would only make the engine
    // backtrack.
    return static_cast<const TPcreBudget*>(data)->Tick() ? PCRE2_ERROR_CALLOUT : 0;
}

bool IsLimitError(int rc)
{
    return rc == PCRE2_ERROR_CALLOUT || rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT
           || rc == PCRE2_ERROR_JIT_STACKLIMIT || rc == PCRE2_ERROR_NOMEMORY;
}

uint32_t ToPcre2Options(unsigned o)
{
    uint32_t r = 0;
    if (o & PcreOpt::Anchored) r |= PCRE2_ANCHORED;
    if (o & PcreOpt::Caseless) r |= PCRE2_CASELESS;
    if (o & PcreOpt::DollarEndOnly) r |= PCRE2_DOLLAR_ENDONLY;
    if (o & PcreOpt::DotAll) r |= PCRE2_DOTALL;
    if (o & PcreOpt::Extended) r |= PCRE2_EXTENDED;
    if (o & PcreOpt::Multiline) r |= PCRE2_MULTILINE;
    if (o & PcreOpt::Ungreedy) r |= PCRE2_UNGREEDY;
    if (o & PcreOpt::NoAutoCapture) r |= PCRE2_NO_AUTO_CAPTURE;
    if (o & PcreOpt::Utf8) r |= PCRE2_UTF;
    return r;
}
}

int TPcreMatch::Start(int i) const
{
    // A negative index is a normal case: GroupNumber gives -1 for an unknown name, which comes
    // here through Group and ends as an empty text.
    if (i < 0 || i >= int(m_spans.size()))
        return -1;
    return m_spans[size_t(i)].first;
}

int TPcreMatch::End(int i) const
{
    if (i < 0 || i >= int(m_spans.size()))
        return -1;
    return m_spans[size_t(i)].second;
}

QByteArray TPcreMatch::Group(int i) const
{
    const int s = Start(i);
    if (s < 0)
        return {};
    return m_subject.mid(s, End(i) - s);
}

QByteArray TPcreMatch::Named(const char* name) const
{
    return m_re ? Group(m_re->GroupNumber(name)) : QByteArray();
}

TPcreBudget::TPcreBudget() : m_endNs(ThreadCpuNs() + kSearchBudgetNs) {}

bool TPcreBudget::Tick() const
{
    // The clock is read only at calls 256, 512 and so on, so a search with its own budget and
    // fewer callbacks never runs out of time. In Replace the count runs on across searches.
    return ++m_ticks % kTicksPerClockCheck == 0 && ThreadCpuNs() >= m_endNs;
}

TPcre::~TPcre()
{
    pcre2_match_context_free(static_cast<pcre2_match_context*>(m_context));
    pcre2_code_free(Code(m_code));
}

std::shared_ptr<TPcre> TPcre::Compile(const QByteArray& pattern, unsigned options, QString* error)
{
    return DoCompile(pattern, options, false, error);
}

std::shared_ptr<TPcre> TPcre::CompileBounded(const QByteArray& pattern, unsigned options, QString* error)
{
    return DoCompile(pattern, options, true, error);
}

std::shared_ptr<TPcre> TPcre::DoCompile(const QByteArray& pattern, unsigned options, bool bounded,
                                        QString* error)
{
    int errCode = 0;
    PCRE2_SIZE errOffset = 0;
    // The callouts become part of the compiled code, so a pattern cannot be made bounded later.
    const uint32_t flags = ToPcre2Options(options) | (bounded ? PCRE2_AUTO_CALLOUT : 0u);
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()),
                                     PCRE2_SIZE(pattern.size()), flags, &errCode, &errOffset, nullptr);
    if (!code) {
        if (error) {
            PCRE2_UCHAR buf[256];
            pcre2_get_error_message(errCode, buf, sizeof buf);
            *error = QString::fromUtf8(reinterpret_cast<const char*>(buf))
                     + QStringLiteral(" at offset %1").arg(qulonglong(errOffset));
        }
        return nullptr;
    }
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // best effort: falls back to the interpreter
    // The constructor is private, which rules out make_shared, and FillMatch needs a shared_ptr
    // owner for shared_from_this.
    std::shared_ptr<TPcre> re(new TPcre);
    // From here on the destructor frees the code, also when the throw below is taken.
    re->m_code = code;
    re->m_options = options;
    re->m_pattern = pattern;
    if (bounded) {
        pcre2_match_context* context = pcre2_match_context_create(nullptr);
        if (!context)
            throw std::bad_alloc();
        pcre2_set_match_limit(context, kMatchLimit);
        pcre2_set_depth_limit(context, kDepthLimit);
        pcre2_set_heap_limit(context, kHeapLimitKiB);
        // Bounded() tests this pointer, so setting it also marks the pattern as bounded.
        re->m_context = context;
    }
    return re;
}

int TPcre::MatchOnce(const QByteArray& subject, int startOffset, void* matchData, void* context) const
{
    return pcre2_match(Code(m_code), reinterpret_cast<PCRE2_SPTR>(subject.constData()), PCRE2_SIZE(subject.size()),
                       PCRE2_SIZE(startOffset), 0, static_cast<pcre2_match_data*>(matchData),
                       static_cast<pcre2_match_context*>(context));
}

void TPcre::FillMatch(const QByteArray& subject, void* matchData, TPcreMatch* m) const
{
    auto* md = static_cast<pcre2_match_data*>(matchData);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    const int groups = CaptureCount() + 1;
    m->m_subject = subject;
    m->m_spans.assign(size_t(groups), {-1, -1});
    for (int i = 0; i < groups && i < int(pcre2_get_ovector_count(md)); ++i) {
        // A group that took no part keeps -1: (a)|(b) on "b" gives group 1 {-1, -1} and group 2
        // {0, 1}.
        if (ov[2 * i] != PCRE2_UNSET)
            m->m_spans[size_t(i)] = {int(ov[2 * i]), int(ov[2 * i + 1])};
    }
    // Keeps the pattern alive as long as the match, because Named looks up names in it.
    m->m_re = shared_from_this();
}

TPcreResult TPcre::Find(const QByteArray& subject, int startOffset, TPcreMatch* m, const TPcreBudget* budget) const
{
    if (m)
        *m = TPcreMatch();
    // An offset equal to the size is valid, since an empty match can lie at the very end.
    if (startOffset < 0 || startOffset > subject.size())
        return TPcreResult::NoMatch;
    std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> md(
        pcre2_match_data_create_from_pattern(Code(m_code), nullptr), pcre2_match_data_free);
    if (!md)
        throw std::bad_alloc();
    int rc = PCRE2_ERROR_NOMATCH;
    if (!Bounded()) {
        rc = MatchOnce(subject, startOffset, md.get(), nullptr);
    } else {
        // The callbacks of this search see its own budget (or the caller's), so the
        // shared limits context is copied.
        std::unique_ptr<pcre2_match_context, void (*)(pcre2_match_context*)> context(
            pcre2_match_context_copy(static_cast<pcre2_match_context*>(m_context)), pcre2_match_context_free);
        if (!context)
            throw std::bad_alloc();
        // Declared outside the if so that it outlives MatchOnce, whose callouts point to it;
        // filled only when the caller gave no budget.
        std::optional<TPcreBudget> ownBudget;
        if (!budget)
            budget = &ownBudget.emplace();
        pcre2_set_callout(context.get(), BudgetCallout, const_cast<TPcreBudget*>(budget));
        rc = MatchOnce(subject, startOffset, md.get(), context.get());
    }
    if (rc < 0)
        return Bounded() && IsLimitError(rc) ? TPcreResult::LimitHit : TPcreResult::NoMatch;
    if (m)
        FillMatch(subject, md.get(), m);
    return TPcreResult::Match;
}

bool TPcre::Match(const QByteArray& subject, int startOffset, TPcreMatch* m) const
{
    return Find(subject, startOffset, m) == TPcreResult::Match;
}

int TPcre::NextStart(const QByteArray& subject, const TPcreMatch& m) const
{
    if (m.End() > m.Start())
        return m.End();
    // An empty match must still move on, by a whole character in UTF-8 mode.
    int p = m.End() + 1;
    // Skips continuation bytes (10xxxxxx), as PCRE2 refuses to start inside a character. After an
    // empty match at 0 before "é" (C3 A9), p goes from 1 to 2.
    if (m_options & PcreOpt::Utf8)
        while (p < subject.size() && (uchar(subject[p]) & 0xC0) == 0x80)
            ++p;
    // After an empty match at the end this is size() + 1, which stops the loops of MatchAll and
    // Replace.
    return p;
}

std::vector<TPcreMatch> TPcre::MatchAll(const QByteArray& subject) const
{
    std::vector<TPcreMatch> out;
    int pos = 0;
    TPcreMatch m;
    while (pos <= subject.size() && Match(subject, pos, &m)) {
        out.push_back(m);
        pos = NextStart(subject, m);
    }
    return out;
}

QByteArray TPcre::Replace(const QByteArray& subject, const QByteArray& replacement, bool all, bool* limitHit) const
{
    QByteArray out;
    int pos = 0;
    int copied = 0;
    TPcreMatch m;
    const TPcreBudget budget;
    for (;;) {
        if (pos > subject.size())
            break;
        const TPcreResult found = Find(subject, pos, &m, &budget);
        if (found == TPcreResult::LimitHit) {
            // Never reset to false here, so the caller must initialise it.
            if (limitHit)
                *limitHit = true;
            return subject;
        }
        if (found == TPcreResult::NoMatch)
            break;
        // After an empty match pos is ahead of copied, and the character stepped over is copied
        // here. Replacing x* by "-" in "ab" matches at 0, 1 and 2 and gives "-a-b-".
        out += subject.mid(copied, m.Start() - copied);
        for (int i = 0; i < replacement.size(); ++i) {
            const char c = replacement[i];
            if (c != '$' || i + 1 >= replacement.size()) {
                out += c;
                continue;
            }
            const char n = replacement[i + 1];
            if (n == '$') {
                out += '$';
                ++i;
            } else if (n == '&') {
                out += m.Group(0);
                ++i;
            } else if (n >= '0' && n <= '9') {
                int j = i + 1, g = 0;
                // Takes as many digits as follow, so "$12" is group 12; "${1}2" means group 1 and
                // then a 2. The bound keeps g from overflowing: "$12345" stops at 1234 and leaves
                // the 5 as text.
                while (j < replacement.size() && replacement[j] >= '0' && replacement[j] <= '9' && g < 1000)
                    g = g * 10 + (replacement[j++] - '0');
                out += m.Group(g);
                i = j - 1;
            } else if (n == '{') {
                const int close = replacement.indexOf('}', i + 2);
                // Without a closing brace the "$" is plain text, and the rest follows character by
                // character.
                if (close < 0) {
                    out += c;
                    continue;
                }
                const QByteArray name = replacement.mid(i + 2, close - i - 2);
                bool isNum = false;
                const int g = name.toInt(&isNum);
                out += isNum ? m.Group(g) : m.Group(GroupNumber(name.constData()));
                i = close;
            } else {
                out += c;
            }
        }
        copied = m.End();
        pos = NextStart(subject, m);
        if (!all)
            break;
    }
    // The tail after the last match, or the whole subject when nothing matched.
    out += subject.mid(copied);
    return out;
}

int TPcre::CaptureCount() const
{
    uint32_t n = 0;
    pcre2_pattern_info(Code(m_code), PCRE2_INFO_CAPTURECOUNT, &n);
    return int(n);
}

int TPcre::GroupNumber(const char* name) const
{
    // Errors are negative, and group 0 has no name, so only positive numbers count.
    const int n = pcre2_substring_number_from_name(Code(m_code), reinterpret_cast<PCRE2_SPTR>(name));
    return n > 0 ? n : -1;
}
