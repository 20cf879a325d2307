#pragma once
// Where the verse-list panes save their lists. The program keeps them in the user's first
// verse-lists file (created when there is none), which the panes find by themselves;
// a test provides this service to give them a file of its own.
class TVerseLists;

class IVerseListStore {
public:
    virtual ~IVerseListStore() = default;
    // The table of saved lists (null: lists cannot be saved).
    virtual TVerseLists* VerseLists() = 0;
};
