/*
 * Shows a message box described by Win32-style type flags as a modal QMessageBox and answers with
 * a Win32-style button id. Small switch tables translate ids and icon flags into Qt's values and
 * into the kinds that the caption service understands. That service is optional: without it Qt's
 * own button texts and the caller's title are used. The result travels back through a map from
 * each added button to its id.
 */
#include "AppMessageBoxWidget.h"
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include "zvAppContext.h"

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

// IDOK has no case of its own: it takes the default, as does an id not listed here.
TMsgDlgBtn DialogButtonFor(int id)
{
    switch (id) {
    case IDCANCEL: return TMsgDlgBtn::Cancel;
    case IDABORT: return TMsgDlgBtn::Abort;
    case IDRETRY: return TMsgDlgBtn::Retry;
    case IDIGNORE: return TMsgDlgBtn::Ignore;
    case IDYES: return TMsgDlgBtn::Yes;
    case IDNO: return TMsgDlgBtn::No;
    default: return TMsgDlgBtn::OK;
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

TMsgDlgType KindFor(uint32_t type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return TMsgDlgType::Error;
    case MB_ICONQUESTION: return TMsgDlgType::Confirmation;
    case MB_ICONEXCLAMATION: return TMsgDlgType::Warning;
    case MB_ICONASTERISK: return TMsgDlgType::Information;
    default: return TMsgDlgType::Custom;
    }
}
}

QString MessageBoxLines(const QString& text)
{
    QString lines = text;
    // Pairs must go first. Replacing lone CRs first would turn one CR LF into two line feeds and
    // show an empty line between the texts.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(u'\r', u'\n');
    return lines;
}

QString MessageBoxButtonCaption(TMsgDlgBtn button)
{
    const IMessageBoxCaptions* captions = FindService<IMessageBoxCaptions>();
    return captions ? captions->ButtonCaption(button) : QString();
}

int ShowWidgetMessageBox(const QString& text, const QString& caption, uint32_t type, QObject* owner)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return MessageBoxTypes::DefaultButtonId(type);
    // Guarded because this window may be destroyed while the box runs its event loop; the pointer
    // then reads null and the activation at the end is skipped.
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    QWidget* parent = qobject_cast<QWidget*>(owner);
    if (!parent)
        parent = wasActive;
    const IMessageBoxCaptions* captions = FindService<IMessageBoxCaptions>();
    const QString title = caption.isEmpty() && captions ? captions->DialogCaption(KindFor(type)) : caption;
    QMessageBox box(IconFor(type), title, QString(), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    // A long list (thousands of failed files) would make the box taller than the screen,
    // its buttons out of reach: the box shows the first lines, the whole text scrolls in
    // its details.
    constexpr qsizetype kMostLinesShown = 20;
    const QString lines = MessageBoxLines(text);
    if (lines.count(u'\n') >= kMostLinesShown) {
        // Twenty line feeds mean at least 21 lines. Sections 0 to 14 are then kept, so the box
        // shows 15 lines and an ellipsis, while a text of 20 lines still appears whole.
        box.setText(lines.section(u'\n', 0, kMostLinesShown - 6) + QStringLiteral("\n\u2026"));
        box.setDetailedText(lines);
    } else {
        box.setText(lines);
    }
    int ids[3];
    MessageBoxTypes::Buttons(type, ids);
    QHash<QAbstractButton*, int> answers;
    for (int id : ids) {
        // A zero marks an unused slot of the three.
        if (id == 0)
            continue;
        QPushButton* button = box.addButton(ButtonFor(id));
        answers.insert(button, id);
        if (captions)
            if (const QString own = captions->ButtonCaption(DialogButtonFor(id)); !own.isEmpty())
                button->setText(own);
    }
    const int def = MessageBoxTypes::DefaultButtonId(type);
    // This has to follow the loop, since QMessageBox looks for the default among the buttons
    // already added.
    box.setDefaultButton(ButtonFor(def));
    box.exec();
    // A button missing from the map falls back to the escape button's id, and to IDCANCEL when
    // that one is not in the map either.
    const int answer = answers.value(box.clickedButton(), answers.contains(box.escapeButton())
                                                               ? answers.value(box.escapeButton())
                                                               : IDCANCEL);
    if (wasActive)
        wasActive->activateWindow();
    return answer;
}
