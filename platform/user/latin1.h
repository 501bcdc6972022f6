// The program's character set is Latin-1; the desktop's text (typed characters, the
// clipboard) is UTF-8. Characters Latin-1 does not have become '?'.
#pragma once
#include <string>
#include <string_view>

std::string Latin1FromUtf8(std::string_view utf8);
std::string Utf8FromLatin1(std::string_view latin1);
