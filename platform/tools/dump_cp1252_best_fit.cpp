// Prints the best fit Windows itself applies for code page 1252: one line
// "XXXX YY" (hex code, hex byte) for every BMP character that the code page
// lacks but WideCharToMultiByte maps to a byte other than the default. Its
// output feeds generate_cp1252_best_fit.py.
#include <cstdio>
#include <windows.h>

int main()
{
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        const wchar_t unit = static_cast<wchar_t>(code);
        char byte = 0;
        BOOL usedDefault = FALSE;
        if (::WideCharToMultiByte(1252, 0, &unit, 1, &byte, 1, nullptr, &usedDefault) != 1 ||
            usedDefault)
            continue;
        wchar_t back = 0;
        if (::MultiByteToWideChar(1252, 0, &byte, 1, &back, 1) == 1 && back == unit)
            continue; // the code page's own character
        std::printf("%04X %02X\n", code, static_cast<unsigned char>(byte));
    }
    return 0;
}
