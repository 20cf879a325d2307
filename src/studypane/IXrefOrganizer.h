#pragma once
// The program's cross-reference organiser, a dialog of the tools that the main window
// opens. The add dialog's "Organize..." and the Bible view options hand over to it; without
// one (the dialogs on their own) they offer no Organize button.
class IXrefOrganizer {
public:
    virtual ~IXrefOrganizer() = default;
    // Whether the organiser can be opened now.
    virtual bool CanOrganize() const = 0;
    // Opens it modally; the sets may have been added to, renamed or deleted on return.
    virtual void OrganizeXrefs() = 0;
};
