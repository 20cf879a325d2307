#include "zvMulDiv.h"
#include <cstdlib>
#include <limits>

namespace GlobalUtils {

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // Exact in 64 bits: two 32-bit factors never overflow, and integer rounding avoids
    // the last-bit surprises of a floating-point quotient.
    const long long product = (long long)number * numerator;
    long long quotient = product / denominator;
    const long long remainder = product % denominator;
    if (2 * std::llabs(remainder) >= std::llabs((long long)denominator))
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
        return -1;
    return int(quotient);
}

}  // namespace GlobalUtils
