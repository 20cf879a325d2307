#pragma once
// The painters of a Bible pane's style sheet: the current verse on a shifted background
// (a rounded box around its paragraph, or a box behind each of its text items in the
// parallel view and in paragraph mode), the outline of the verse under the mouse, and
// the bars that open and close a reading-plan passage.
class RvStyleSheet;
class TfmBibleView;

class TBibleViewPainter {
public:
    // Installs the paragraph and text background hooks of the pane on its sheet.
    static void Install(TfmBibleView& pane, RvStyleSheet& sheet);
};
