// Applies a language file's form section to the widgets of a form. Paths name an object
// of the form and one of its properties; the property names are those the forms were
// designed with (Caption, Hint, Items, ...) and are mapped onto the matching Qt widget
// property here. Paths this translator has no mapping for are skipped.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QTreeWidget>
#include <QVariantMap>
#include <optional>
#include "TLangFormTranslator.h"
#include "TLangManager.h"

namespace {

bool Is(const QByteArray& a, const char* b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QStringList ItemLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (t.endsWith(u'\n'))
        t.chop(1);
    return t.split(u'\n');
}

// The tab widget or tool box that shows the widget as one of its pages, with the index.
bool SetPageTitle(QWidget* page, const QString& text)
{
    QWidget* stack = page->parentWidget();
    if (!stack)
        return false;
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
        const int i = tabs->indexOf(page);
        if (i >= 0) {
            tabs->setTabText(i, text);
            return true;
        }
    }
    for (QWidget* w = stack; w; w = w->parentWidget()) {
        if (auto* box = qobject_cast<QToolBox*>(w)) {
            const int i = box->indexOf(page);
            if (i >= 0) {
                box->setItemText(i, text);
                return true;
            }
            break;
        }
    }
    return false;
}

// A Qt property of the object whose name matches without regard to case and that holds
// text.
bool SetStringProperty(QObject* obj, const QByteArray& name, const QString& text)
{
    const QMetaObject* mo = obj->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (Is(QByteArray(p.name()), name.constData()) && p.isWritable()
            && p.metaType().id() == QMetaType::QString)
            return p.write(obj, text);
    }
    return false;
}

bool SetCaption(QObject* obj, const QString& text)
{
    if (auto* a = qobject_cast<QAction*>(obj)) {
        a->setText(text);
        return true;
    }
    if (auto* m = qobject_cast<QMenu*>(obj)) {
        m->setTitle(text);
        return true;
    }
    if (auto* g = qobject_cast<QGroupBox*>(obj)) {
        g->setTitle(text);
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(obj)) {
        b->setText(text);
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(obj)) {
        l->setText(text);
        return true;
    }
    if (auto* e = qobject_cast<QLineEdit*>(obj)) {
        e->setText(text);
        return true;
    }
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w)
        return SetStringProperty(obj, "text", text) || SetStringProperty(obj, "title", text);
    if (w->isWindow() || qobject_cast<QDockWidget*>(w)) {
        w->setWindowTitle(text);
        return true;
    }
    if (SetPageTitle(w, text))
        return true;
    return SetStringProperty(obj, "text", text) || SetStringProperty(obj, "title", text);
}

// The caption as SetCaption would set it, for the objects whose caption is a label of
// the program's (never the user's text in an edit box); none for any other object.
std::optional<QString> GetCaption(QObject* obj)
{
    if (auto* a = qobject_cast<QAction*>(obj))
        return a->text();
    if (auto* m = qobject_cast<QMenu*>(obj))
        return m->title();
    if (auto* g = qobject_cast<QGroupBox*>(obj))
        return g->title();
    if (auto* b = qobject_cast<QAbstractButton*>(obj))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(obj))
        return l->text();
    auto* w = qobject_cast<QWidget*>(obj);
    if (w && (w->isWindow() || qobject_cast<QDockWidget*>(w)))
        return w->windowTitle();
    return std::nullopt;
}

// A hint may carry a short and a long form separated by "|": the short one is the tool
// tip, the long one the status-bar text.
bool SetHint(QObject* obj, const QString& text)
{
    const qsizetype bar = text.indexOf(u'|');
    const QString tip = bar < 0 ? text : text.left(bar);
    bool done = SetStringProperty(obj, "toolTip", tip);
    if (bar >= 0)
        done = SetStringProperty(obj, "statusTip", text.mid(bar + 1)) || done;
    return done;
}

bool SetItems(QObject* obj, const QString& text)
{
    const QStringList lines = ItemLines(text);
    if (auto* c = qobject_cast<QComboBox*>(obj)) {
        if (c->count() == lines.size()) {
            for (int i = 0; i < lines.size(); ++i)
                c->setItemText(i, lines[i]);
        } else {
            const int current = c->currentIndex();
            c->clear();
            c->addItems(lines);
            c->setCurrentIndex(std::min(current, int(lines.size()) - 1));
        }
        return true;
    }
    if (auto* l = qobject_cast<QListWidget*>(obj)) {
        if (l->count() == lines.size()) {
            for (int i = 0; i < lines.size(); ++i)
                l->item(i)->setText(lines[i]);
        } else {
            l->clear();
            l->addItems(lines);
        }
        return true;
    }
    return false;
}

// Tab captions given as one line per tab; tabs without a line keep their text.
bool SetTabs(QObject* obj, const QString& text)
{
    const QStringList lines = ItemLines(text);
    QTabBar* bar = qobject_cast<QTabBar*>(obj);
    if (auto* tabs = qobject_cast<QTabWidget*>(obj))
        bar = tabs->tabBar();
    if (!bar)
        return false;
    for (int i = 0; i < std::min(int(lines.size()), bar->count()); ++i)
        bar->setTabText(i, lines[i]);
    return true;
}

// The whole text of a multi-line edit.
bool SetLines(QObject* obj, const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (auto* e = qobject_cast<QPlainTextEdit*>(obj)) {
        e->setPlainText(t);
        return true;
    }
    if (auto* e = qobject_cast<QTextEdit*>(obj)) {
        e->setPlainText(t);
        return true;
    }
    return false;
}

bool SetHeaderText(QObject* obj, int column, const QString& text)
{
    if (auto* tree = qobject_cast<QTreeWidget*>(obj)) {
        if (column >= tree->columnCount())
            return false;
        tree->headerItem()->setText(column, text);
        return true;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(obj)) {
        QAbstractItemModel* model = view->model();
        return model && column < model->columnCount()
               && model->setHeaderData(column, Qt::Horizontal, text);
    }
    return false;
}

// Sets one simple property: Caption/Text, Hint/ToolTip, Title, Items, or any Qt text
// property of that name.
bool SetProperty(QObject* obj, const QByteArray& prop, const QString& text)
{
    if (Is(prop, "Caption") || Is(prop, "Text"))
        return SetCaption(obj, text);
    if (Is(prop, "Hint"))
        return SetHint(obj, text);
    if (Is(prop, "ToolTip"))
        return SetStringProperty(obj, "toolTip", text);
    if (Is(prop, "Title")) {
        if (auto* w = qobject_cast<QWidget*>(obj); w && w->isWindow()) {
            w->setWindowTitle(text);
            return true;
        }
        return SetCaption(obj, text);
    }
    if (Is(prop, "Items"))
        return SetItems(obj, text);
    if (Is(prop, "Tabs"))
        return SetTabs(obj, text);
    if (Is(prop, "Lines"))
        return SetLines(obj, text);
    return SetStringProperty(obj, prop, text);
}

// "(n)" gives n; anything else -1.
int CollectionIndex(const QByteArray& part)
{
    if (part.size() < 3 || !part.startsWith('(') || !part.endsWith(')'))
        return -1;
    bool ok = false;
    const int n = part.mid(1, part.size() - 2).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

// Paths after the object name: "Prop", a string list ("Items.Strings", "Tabs.Strings",
// "Lines.Strings"), or a column caption such as "Header.Columns.(0).Text" /
// "Columns.(2).Caption".
bool ApplyPath(QObject* obj, const QByteArrayList& parts, const QString& text)
{
    if (parts.size() == 1)
        return SetProperty(obj, parts[0], text);
    if (parts.size() == 2 && Is(parts[1], "Strings"))
        return SetProperty(obj, parts[0], text);
    const QByteArray& last = parts.back();
    if (parts.size() >= 3 && (Is(last, "Text") || Is(last, "Caption"))
        && Is(parts[parts.size() - 3], "Columns")) {
        const int column = CollectionIndex(parts[parts.size() - 2]);
        return column >= 0 && SetHeaderText(obj, column, text);
    }
    return false;
}

} // namespace

namespace {
// The texts a form was built with, kept the first time a language file changes them, so
// that a language whose file leaves a text out (English, whose texts are the built ones)
// shows the built text again instead of the previous language's.
const char* const kBuiltTexts = "_zvBuiltTexts";

bool IsPlainText(const QByteArray& prop)
{
    return Is(prop, "Caption") || Is(prop, "Text") || Is(prop, "Hint") || Is(prop, "Title");
}

std::optional<QString> BuiltText(QObject* obj, const QByteArray& prop)
{
    if (Is(prop, "Hint")) {
        const QString tip = obj->property("toolTip").toString();
        const QString status = obj->property("statusTip").toString();
        // Always both parts, so that taking it back also empties a status text that a
        // language added.
        return tip + u'|' + status;
    }
    if (Is(prop, "Title"))
        if (auto* w = qobject_cast<QWidget*>(obj); w && w->isWindow())
            return w->windowTitle();
    return GetCaption(obj);
}

QObject* PathTarget(QObject* form, const QByteArrayList& parts)
{
    if (parts.size() < 2)
        return form;
    const QString name = QString::fromUtf8(parts[0]);
    return name == form->objectName() ? form : form->findChild<QObject*>(name);
}
}

int ApplyLngFormSection(QObject* form, const TLngFile::TSection& section)
{
    if (!form)
        return 0;
    QVariantMap built = form->property(kBuiltTexts).toMap();
    for (auto it = built.cbegin(); it != built.cend(); ++it) {
        const QByteArrayList parts = it.key().toUtf8().split('.');
        if (QObject* target = PathTarget(form, parts))
            SetProperty(target, parts.back(), it.value().toString());
    }
    int applied = 0;
    for (const QByteArray& line : section.Lines) {
        if (line.startsWith('#') || line.startsWith(';'))
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArrayList parts = LngTrim(line.left(eq)).split('.');
        const QString text = QString::fromUtf8(LngUnquoteValue(LngTrim(line.mid(eq + 1))));
        QObject* target = form;
        QByteArrayList rest = parts;
        if (parts.size() > 1) {
            const QString name = QString::fromUtf8(parts[0]);
            if (name != form->objectName())
                target = form->findChild<QObject*>(name);
            rest.removeFirst();
        }
        if (target && rest.size() == 1 && IsPlainText(rest[0])) {
            const QString key = QString::fromUtf8(parts.size() > 1 ? parts[0] + '.' + rest[0].toLower() : rest[0].toLower());
            if (!built.contains(key))
                if (const std::optional<QString> text = BuiltText(target, rest[0]))
                    built.insert(key, *text);
        }
        if (target && !rest.isEmpty() && ApplyPath(target, rest, text))
            ++applied;
    }
    if (!built.isEmpty())
        form->setProperty(kBuiltTexts, built);
    return applied;
}
