#include "zvInputQuery.h"
#include <QInputDialog>

namespace FormUtils {

namespace {
TInputQueryHook& Hook()
{
    static TInputQueryHook hook;
    return hook;
}
} // namespace

void SetInputQueryHook(TInputQueryHook hook) { Hook() = std::move(hook); }

bool InputQuery(const QString& caption, const QString& prompt, QString& value, QWidget* parent)
{
    if (Hook()) {
        QString text = value;
        if (!Hook()(caption, prompt, text))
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
