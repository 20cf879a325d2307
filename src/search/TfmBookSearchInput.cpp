// The input box (Enter searches; entering it selects its text, also after a click) and the
// mouse over the results tree (hit previews).
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeView>
#include "TfmBookSearch.h"

bool TfmBookSearch::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == rvInput) {
        switch (e->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmdSearchClick();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            // After the click that brought the focus has placed the caret.
            QTimer::singleShot(0, rvInput, [box = rvInput] { box->selectAll(); });
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == vt->viewport() && e->type() == QEvent::MouseMove) {
        const auto* m = static_cast<QMouseEvent*>(e);
        vtMouseMove(m->position().toPoint(), m->modifiers());
    }
    return QWidget::eventFilter(watched, e);
}
