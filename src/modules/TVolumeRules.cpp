#include "TVolumeRules.h"
#include <mutex>
#include <set>
#include <QCoreApplication>
#include <QThread>
#include "TModuleTexts.h"
#include "zvMessageBox.h"

namespace {

// Rules switched off for running into the matching limits, by module and pattern: the
// markup conversion works on copies of a module's tag rules, and none of them may run the
// pattern again or report it a second time.
std::mutex g_droppedMutex;
std::set<std::pair<QString, QByteArray>> g_dropped;

bool IsDropped(const TParseRule& rule)
{
    std::lock_guard<std::mutex> lock(g_droppedMutex);
    return g_dropped.count({rule.Module, rule.Pattern}) != 0;
}

// True the first time the pair is dropped.
bool MarkDropped(const TParseRule& rule)
{
    std::lock_guard<std::mutex> lock(g_droppedMutex);
    return g_dropped.insert({rule.Module, rule.Pattern}).second;
}

void ReportDropped(const TParseRule& rule)
{
    const QString text = ModuleTexts::TranslateFormat(
        "rc_rule_too_slow", {rule.Module, QString::fromUtf8(rule.Pattern.left(200))});
    auto show = [text] { AppMessageBox(text, MB_OK | MB_ICONWARNING); };
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
    else
        show();
}

bool IsBlank(char c) { return c != 0 && uint8_t(c) <= ' '; }

// A quoted item starting at text[i] (the opening quote); i ends after the closing one.
QByteArray QuotedItem(const QByteArray& text, qsizetype& i)
{
    QByteArray item;
    ++i;
    while (i < text.size() && text[i] != 0) {
        if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                item += '"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        item += text[i++];
    }
    return item;
}

// Compares the key with a rule prefix over the shorter of the two lengths.
bool KeyBegins(const QByteArray& key, const char* prefix)
{
    const QByteArray p(prefix);
    const qsizetype n = std::min(key.size(), p.size());
    return key.left(n) == p.left(n);
}

void AddVerseRule(const QByteArrayList& items, TParseRules& rules)
{
    if (items.size() < 2)
        return;
    TParseRule rule;
    rule.Pattern = items[0];
    rule.Replacement = items[1];
    if (items.size() > 2)
        for (const QByteArray& word : items[2].simplified().split(' ')) {
            const qsizetype eq = word.indexOf('=');
            if (eq < 0)
                continue;
            const QByteArray name = word.left(eq).toLower();
            const QByteArray value = word.mid(eq + 1);
            if (name == "toggle")
                rule.Toggle = value;
            else if (name == "onsearch")
                rule.OnSearch = value == "1";
        }
    rules.push_back(rule);
}

} // namespace

QByteArrayList SplitCommaText(const QByteArray& text)
{
    QByteArrayList items;
    qsizetype i = 0;
    const qsizetype n = text.indexOf('\0') >= 0 ? text.indexOf('\0') : text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    while (i < n) {
        if (text[i] == '"') {
            items.append(QuotedItem(text.left(n), i));
        } else {
            const qsizetype start = i;
            while (i < n && !IsBlank(text[i]) && text[i] != ',')
                ++i;
            items.append(text.mid(start, i - start));
        }
        while (i < n && IsBlank(text[i]))
            ++i;
        if (i < n && text[i] == ',') {
            if (i + 1 == n)
                items.append(QByteArray());
            do
                ++i;
            while (i < n && IsBlank(text[i]));
        }
    }
    return items;
}

void ParseRuleLines(const QByteArrayList& lines, TParseRules& tagRules, TParseRules& verseRules)
{
    for (const QByteArray& line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed().toLower();
        if (key.isEmpty())
            continue;
        if (KeyBegins(key, "tag.rule")) {
            const QByteArrayList items = SplitCommaText(line.mid(eq + 1));
            if (items.size() == 3) {
                TParseRule rule;
                rule.Tag = items[0];
                rule.Pattern = items[1];
                rule.Replacement = items[2];
                tagRules.push_back(rule);
            }
        } else if (KeyBegins(key, "verse.rule")) {
            AddVerseRule(SplitCommaText(line.mid(eq + 1)), verseRules);
        }
    }
}

bool PrepareRule(TParseRule& rule, unsigned options)
{
    if (!rule.Compiled) {
        rule.Compiled = 1;
        rule.Regex = IsDropped(rule) ? nullptr : TPcre::CompileBounded(rule.Pattern, options);
    }
    return rule.Regex != nullptr;
}

QByteArray ApplyRule(TParseRule& rule, const QByteArray& text)
{
    if (!rule.Regex)
        return text;
    bool limitHit = false;
    QByteArray result = rule.Regex->Replace(text, rule.Replacement, true, &limitHit);
    if (!limitHit)
        return result;
    rule.Regex.reset();
    if (MarkDropped(rule))
        ReportDropped(rule);
    return text;
}
