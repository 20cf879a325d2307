/*
 * Asks through a registered IInputQuery service when there is one, otherwise through Qt's own
 * input dialog.
 */
#include "zvInputQuery.h"
#include <QInputDialog>
#include "IInputQuery.h"
#include "zvAppContext.h"

namespace FormUtils {

bool InputQuery(const QString& caption, const QString& prompt, QString& value, QWidget* parent)
{
    if (IInputQuery* query = FindService<IInputQuery>()) {
        // Ask gets a copy, so whatever it writes before a cancel never reaches value.
        QString text = value;
        if (!query->Ask(caption, prompt, text))
            return false;
        value = text;
        return true;
    }
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

} // namespace FormUtils
