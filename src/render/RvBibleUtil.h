#pragma once
// The Bible renderer: display options and styles, verses, chapters and the small view
// utilities. All operations are free functions of namespace RvBibleUtil.
#include "RvBibleUtilChapter.h"
#include "RvBibleUtilOptions.h"
#include "RvBibleUtilVerse.h"
#include "RvBibleUtilView.h"
