#pragma once
// Window services many panes use: suspending a widget's painting during bulk updates and
// widening a combo box's drop-down list to its longest item.
class QComboBox;
class QWidget;

namespace Utils {
// lock = true turns the widget's painting off (ignored while it is already locked);
// lock = false turns it on again and repaints the widget with its children. Locks do not
// nest: one unlock ends any number of locks, and an unlock without a lock does nothing.
// Nothing happens for a null widget.
void LockRedraw(QWidget* widget, bool lock);
// The widget's current lock count (0 or 1); for diagnostics and tests.
int RedrawLockCount(const QWidget* widget);

// Widens the drop-down list to the widest item text plus a scroll bar and the list's
// frame, when the box itself is narrower than that.
void FitDropDownWidth(QComboBox* box);
}
