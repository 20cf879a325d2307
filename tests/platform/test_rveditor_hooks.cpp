// The hooks a pane sets on its editor, driven by real mouse and focus events.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include "RvEditor.h"

TEST(RvEditorHooks, MouseAndFocusEventsReachThePane)
{
    RvEditor editor;
    editor.Document().Main().AddText(QStringLiteral("Some words to click on"), 0, 0);
    editor.resize(400, 300);
    editor.show();
    editor.Format();
    // All hooks write into this one list, so it records the order of the calls as well as their
    // number.
    QStringList seen;
    editor.OnMouseRelease = [&](const QPoint&, Qt::MouseButton b, Qt::KeyboardModifiers) {
        seen << (b == Qt::RightButton ? QStringLiteral("release right") : QStringLiteral("release left"));
    };
    editor.OnRightClick = [&](const QPoint& at) {
        // The point arrives in the viewport's coordinates, just as the click below gives it.
        EXPECT_EQ(at, QPoint(30, 12));
        seen << QStringLiteral("right click");
    };
    // The selection is read while the hook runs, so the word has to be selected before the hook is
    // called.
    editor.OnDoubleClick = [&](const QPoint&) { seen << QStringLiteral("double click:") + editor.SelectedText(); };
    editor.OnFocusOut = [&](Qt::FocusReason r) {
        seen << (r == Qt::TabFocusReason ? QStringLiteral("focus out by tab") : QStringLiteral("focus out"));
    };

    struct Step {
        const char* name;
        std::function<void()> act;
        QStringList expected;
    };
    QWidget* vp = editor.viewport();
    const Step steps[] = {
        {"right click", [&] { QTest::mouseClick(vp, Qt::RightButton, {}, QPoint(30, 12)); },
         {QStringLiteral("right click"), QStringLiteral("release right")}},
        {"left click", [&] { QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(30, 12)); },
         {QStringLiteral("release left")}},
        {"double click selects the word first", [&] { QTest::mouseDClick(vp, Qt::LeftButton, {}, QPoint(12, 12)); },
         {QStringLiteral("double click:Some")}},
        {"focus out",
         [&] {
             // The focus event goes to the editor itself, the mouse events to its viewport.
             QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
             QApplication::sendEvent(&editor, &out);
         },
         {QStringLiteral("focus out by tab")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Each step starts from an empty list; otherwise calls from the step before would count
        // against it.
        seen.clear();
        s.act();
        // Joined, the lists are compared in order and length, and a failure prints both as text.
        EXPECT_EQ(seen.join(';').toStdString(), s.expected.join(';').toStdString());
    }
}
