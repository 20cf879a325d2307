#pragma once
// Text rules a Bible module carries in its properties: tag rules (used by the markup
// conversion) and verse rules (regular-expression rewrites of each verse's text).
#include <cstdint>
#include <vector>
#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include "zvPcre.h"

struct TParseRule {
    QByteArray Tag;          // tag rules: first item
    QByteArray Pattern;      // the expression (verse rules) or second item (tag rules)
    QByteArray Replacement;  // third item of a tag rule, second of a verse rule
    uint8_t Compiled = 0;    // compiling was attempted
    QByteArray Toggle;       // display option the verse rule depends on
    uint8_t OnSearch = 0;    // the verse rule also applies to search texts
    TPcrePtr Regex;          // compiled on first use; null when it did not compile
    QString Module;          // name of the Bible module that carries the rule (for reports)
};
using TParseRules = std::vector<TParseRule>;

// Display options a verse rule can depend on; the markup converter answers them.
class TOptionSwitches {
public:
    virtual ~TOptionSwitches() = default;
    virtual bool IsOptionOn(const QByteArray& name) = 0;
};

// Splits a comma list the way property values are written: items end at a comma or
// an unquoted blank, double quotes enclose an item and a doubled quote inside them
// stands for one; a comma at the very end adds an empty item.
QByteArrayList SplitCommaText(const QByteArray& text);

// Adds the rules of property lines (key=value) to the two lists, in line order: keys
// that begin "tag.rule" give tag rules (exactly three items), keys that begin
// "verse.rule" verse rules (pattern, replacement, and optional "name=value" words:
// toggle, onsearch). Other lines and rules with the wrong number of items are skipped.
void ParseRuleLines(const QByteArrayList& lines, TParseRules& tagRules, TParseRules& verseRules);

// Compiles the rule's pattern on first use. Rule patterns come from module files, so they
// are compiled bounded (TPcre::CompileBounded). False when the rule is off: its pattern
// does not compile, or it ran into the matching limits earlier in this run (also in
// another copy of the same module's rules).
bool PrepareRule(TParseRule& rule, unsigned options);
// Replaces every match of a prepared rule in the text. A rule that runs into the matching
// limits leaves the text as it was, is switched off for the rest of the run and is
// reported to the user once (queued to the GUI thread, so never in the middle of drawing).
QByteArray ApplyRule(TParseRule& rule, const QByteArray& text);
