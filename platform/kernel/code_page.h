// The program's character set is the Windows code page 1252 (Latin-1 with the euro,
// the typographic quotes, Œ, Š, Ž and a few more in 0x80-0x9F); the desktop's text
// (typed characters, the clipboard) is UTF-8. A character the code page lacks becomes
// '?', as does a broken UTF-8 sequence.
#pragma once
#include <string>
#include <string_view>

std::string AnsiFromUtf8(std::string_view utf8);
// One character of the code page for a Unicode code point (a UTF-16 unit of a resource).
char AnsiFromCodePoint(char32_t code);
std::string Utf8FromAnsi(std::string_view ansi);
