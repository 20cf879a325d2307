#pragma once
// The message box of the editor actions (find, replace, spelling): the program's own box
// with its caption (AppMessageBox), which lives above this library, so the shell provides
// it here. Without it the box's default answer is returned.
#include <QString>
#include <cstdint>

class IEditorMessageBox {
public:
    virtual ~IEditorMessageBox() = default;
    // flags: the message-box type and icon bits (MessageBoxTypes.h); the answer is the
    // pressed button's id.
    virtual int Show(const QString& text, uint32_t flags) = 0;
};
