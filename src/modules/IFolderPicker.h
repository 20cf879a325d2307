#pragma once
// The folder picker, for the module library, which has no windows of its own: when no
// Bible text is found at start, the user may name the folder that holds them. The shell
// provides the desktop's dialog; without the service the question counts as cancelled.
#include <QString>

class IFolderPicker {
public:
    virtual ~IFolderPicker() = default;
    // The chosen folder; empty when the user cancelled.
    virtual QString BrowseForFolder(const QString& caption) = 0;
};
