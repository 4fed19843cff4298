#pragma once

#include <QString>

namespace charsettool {

// The one code point each of the 256 codes stands for in a font: the Windows-1252
// character, and for the control codes and the five codes the code page leaves
// undefined the code itself (U+0000-U+001F, U+007F, U+0081, ...), so that every code
// has a place of its own and a font written from a set reads back code for code.
char32_t codePointOf(int code);

// Whether a code has a character of its own to show (not a control, not undefined).
bool isPrintableCode(int code);

// "65 „A“", or "10" for a code with no character to show.
QString describeCode(int code);

} // namespace charsettool
