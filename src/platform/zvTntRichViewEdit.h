#pragma once
// The rich-text editor the study pane and table cells edit with. Unicode input works
// through Qt as it is; WMChar is the one-character message callers may send to put a
// character in: a character code of 255 carries a UTF-16 code unit in the high 16 bits,
// which replaces the selection.
#include "RvEditor.h"

class TTntRichViewEdit : public RvEditor {
    Q_OBJECT
public:
    explicit TTntRichViewEdit(QWidget* parent = nullptr) : RvEditor(parent) {}

    // Set by a key handler that has used up the key: the next character is dropped.
    bool IgnoreNextChar = false;
    void WMChar(quint32 charParam);
};
