#pragma once
// Captions in the language of the user interface for the message box on screen: of its
// buttons, and of a box that has no caption of its own (by its kind). The language lives
// above this library, so the shell provides them. Without the service, or for an empty
// answer, a box keeps the toolkit's own button text and an empty caption.
#include <QString>

// The buttons and kinds of box whose captions the user interface's language gives.
enum class TMsgDlgBtn { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };
enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

class IMessageBoxCaptions {
public:
    virtual ~IMessageBoxCaptions() = default;
    virtual QString ButtonCaption(TMsgDlgBtn button) const = 0;
    virtual QString DialogCaption(TMsgDlgType kind) const = 0;
};
