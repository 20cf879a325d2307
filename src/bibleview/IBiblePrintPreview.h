#pragma once
// The print preview of a Bible pane's text or a verse list's text. The preview window
// belongs to the shell, which provides this service; without it the Print commands of
// the Bible text are hidden (a pane's list view still prints through its verse list).
class TfmBibleView;
class TfmVerseList;

class IBiblePrintPreview {
public:
    virtual ~IBiblePrintPreview() = default;
    virtual void PrintBibleText(TfmBibleView* pane) = 0;
    virtual void PrintVerseList(TfmVerseList* list) = 0;
};
