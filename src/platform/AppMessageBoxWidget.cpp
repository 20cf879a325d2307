#include "AppMessageBoxWidget.h"
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
QMessageBox::StandardButton ButtonFor(int id)
{
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon IconFor(uint32_t type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}
}

int ShowWidgetMessageBox(const QString& text, const QString& caption, uint32_t type, QObject* owner)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return MessageBoxTypes::DefaultButtonId(type);
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    QWidget* parent = qobject_cast<QWidget*>(owner);
    if (!parent)
        parent = wasActive;
    QMessageBox box(IconFor(type), caption, text, QMessageBox::NoButton, parent);
    int ids[3];
    MessageBoxTypes::Buttons(type, ids);
    QHash<QAbstractButton*, int> answers;
    for (int id : ids)
        if (id != 0)
            answers.insert(box.addButton(ButtonFor(id)), id);
    const int def = MessageBoxTypes::DefaultButtonId(type);
    box.setDefaultButton(ButtonFor(def));
    box.exec();
    const int answer = answers.value(box.clickedButton(), answers.contains(box.escapeButton())
                                                               ? answers.value(box.escapeButton())
                                                               : IDCANCEL);
    if (wasActive)
        wasActive->activateWindow();
    return answer;
}
