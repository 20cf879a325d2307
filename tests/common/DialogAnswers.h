#pragma once
// Answering a modal dialog from a test, as a user at it would: the dialog opens without a
// loop of its own (what was posted to it arrives first), the answer acts on its widgets,
// and a dialog the answer left open is cancelled. The fakes of each library's "questions"
// service run their dialogs through this.
#include <functional>
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialog>

namespace ZvTest {

inline int AnswerDialog(QDialog& dialog, const std::function<void(QDialog&)>& answer)
{
    dialog.open();
    QCoreApplication::sendPostedEvents(&dialog);
    if (answer)
        answer(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

// An answer for dialogs of type D; another dialog fails the test (and is cancelled).
template <class D>
std::function<void(QDialog&)> AnswerAs(std::function<void(D&)> act)
{
    return [act = std::move(act)](QDialog& dialog) {
        D* typed = dynamic_cast<D*>(&dialog);
        ASSERT_NE(typed, nullptr) << "an unexpected dialog: " << dialog.objectName().toStdString();
        act(*typed);
    };
}

} // namespace ZvTest
