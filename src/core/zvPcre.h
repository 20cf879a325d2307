#pragma once
// The program's one binding to PCRE2 (8-bit code units). Patterns and subjects are
// byte strings: UTF-8 when the Utf8 option is set, single bytes otherwise.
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

    // Searches the subject from a byte offset; the match (if any) goes to *m.
    bool Match(const QByteArray& subject, int startOffset = 0, TPcreMatch* m = nullptr) const;
    // Every non-overlapping match from the start.
    std::vector<TPcreMatch> MatchAll(const QByteArray& subject) const;
    // Replaces matches by a Perl-style replacement: $1, ${12}, ${name}, $& and $$.
    QByteArray Replace(const QByteArray& subject, const QByteArray& replacement, bool all = true) const;

    int CaptureCount() const;
    // Number of a named group, -1 when the pattern has no such group.
    int GroupNumber(const char* name) const;
    unsigned Options() const { return m_options; }
    QByteArray Pattern() const { return m_pattern; }

private:
    TPcre() = default;
    int NextStart(const QByteArray& subject, const TPcreMatch& m) const;
    void* m_code = nullptr;  // pcre2_code_8*
    unsigned m_options = 0;
    QByteArray m_pattern;
};

using TPcrePtr = std::shared_ptr<TPcre>;
