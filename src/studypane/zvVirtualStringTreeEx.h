#pragma once
// The tree class of the study pane's topic tree: a tree view that never scrolls to the
// right by itself. While a drag (of topics, or a drag selection) rests near the right
// edge, the view would creep sideways and hide the start of the subjects, which are
// what the user aims at; it still scrolls up, down and to the left as usual.
#include <QTreeView>

class TVirtualStringTreeEx : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

protected:
    void timerEvent(QTimerEvent* e) override;
};
