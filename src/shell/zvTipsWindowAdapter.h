#pragma once
// The popup tips window of the run (Ttips2) as the libraries below the shell reach it: the
// study pane and the cross-reference dialogs render into it and show it through
// ITipsWindow, without knowing the window.
#include <memory>

class ITipsWindow;

std::unique_ptr<ITipsWindow> MakeTipsWindowAdapter();
