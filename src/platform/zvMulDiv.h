#pragma once
// Integer scaling as pixel sizes, gradient steps and hit bars are computed: a * b / c
// with the product in 64 bits and the result rounded, one definition for every layer
// (widget-free, so that the libraries below the panes can use it).

namespace GlobalUtils {
// number * numerator / denominator, rounded half away from zero; -1 for a zero
// denominator or a result outside 32 bits.
int MulDiv(int number, int numerator, int denominator);
}  // namespace GlobalUtils
