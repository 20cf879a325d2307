#pragma once
// Message-box types and answers with their usual numeric values, which callers combine
// and compare as numbers.
#include <cstdint>

enum : uint32_t {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONHAND = 0x10,
    MB_ICONERROR = MB_ICONHAND,
    MB_ICONSTOP = MB_ICONHAND,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = MB_ICONEXCLAMATION,
    MB_ICONASTERISK = 0x40,
    MB_ICONINFORMATION = MB_ICONASTERISK,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON1 = 0x000,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

namespace MessageBoxTypes {
// The answers of a box type in button order (up to three; unused entries are 0).
inline void Buttons(uint32_t type, int (&ids)[3])
{
    static const int table[6][3] = {
        {IDOK, 0, 0},
        {IDOK, IDCANCEL, 0},
        {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO, 0},
        {IDRETRY, IDCANCEL, 0},
    };
    const uint32_t kind = type & MB_TYPEMASK;
    for (int i = 0; i < 3; ++i)
        ids[i] = table[kind > 5 ? 0 : kind][i];
}

// The box's default button: the answer when nobody can be asked (no screen), so that
// an unattended run takes the choice the box itself proposes. A default button number
// beyond the box's buttons means the first.
inline int DefaultButtonId(uint32_t type)
{
    int ids[3];
    Buttons(type, ids);
    const uint32_t n = (type & MB_DEFMASK) >> 8;
    return (n < 3 && ids[n] != 0) ? ids[n] : ids[0];
}
}
