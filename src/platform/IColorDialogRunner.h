#pragma once
// Runs the colour dialog of a colour choice ("Other..." of a colour button or of a
// formatting toolbar). Without the service the dialog runs modally for the user; tests
// provide one that picks a colour and answers, since a modal dialog would wait for a
// person.
class QColorDialog;

class IColorDialogRunner {
public:
    virtual ~IColorDialogRunner() = default;
    // True when the user chose OK; the chosen colour is the dialog's current colour.
    virtual bool Run(QColorDialog& dialog) = 0;
};
