#pragma once
// The small drop-down that holds one topics tree: the topic box of the study pane and the
// hyperlink dialog open it to let the user pick a topic. Its client area is 226 by 283
// pixels, all of it the tree.
#include "TPopupForm.h"

class TfmBookTopics;

class TfrmBookTopics : public TPopupForm {
    Q_OBJECT
public:
    static constexpr int ClientWidth = 226;
    static constexpr int ClientHeight = 283;

    explicit TfrmBookTopics(QWidget* parent = nullptr);

    TfmBookTopics* fmBookTopics = nullptr;
};
