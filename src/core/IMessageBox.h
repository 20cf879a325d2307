#pragma once
// The message box as the libraries below the shell see it. The core only describes a box
// (AppMessageBox, ShowMessageBox in zvMessageBox.h) and hands it to this service: the
// shell provides the box on screen, a test provides one that answers by itself. Without
// the service a box goes to the log and its default button is the answer, so the core
// never needs a screen.
#include <QString>
#include <cstdint>
#include "MessageBoxTypes.h"

class QObject;

// One box to show. owner is the window the box belongs to (a widget); null means the
// application's main window.
struct TMessageBoxRequest {
    QString text;
    QString caption;
    uint32_t type = MB_OK;
    QObject* owner = nullptr;
};

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Shows the box and returns the id of the pressed button.
    virtual int Show(const TMessageBoxRequest& request) = 0;
};
