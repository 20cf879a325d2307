#pragma once
// Which part of the handbook belongs to a window: F1 opens the handbook at the part of the
// pane or dialog that has the focus (the innermost one that has a part of its own), else at
// its contents. THelpKey carries F1 to the handbook also from the program's modal dialogs,
// where the main window's own key does not reach.
#include <functional>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace HelpTopics {
// The anchor ("study", "search", ...) of the handbook part for the widget, walking out
// through its parents; "contents" when none of them has a part.
QString AnchorFor(const QWidget* widget);
// Every anchor AnchorFor can give.
QStringList Anchors();
}

class THelpKey : public QObject {
    Q_OBJECT
public:
    // show: opens the handbook for the widget that has the focus.
    THelpKey(QObject* parent, std::function<void(const QWidget* focus)> show);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QWidget* focus)> m_show;
};
