// Text that came from outside (an argument, a settings line, a path) echoed in a line of
// the program's: a terminal shows it as written and never takes part of it for its own
// commands, and a long one does not bury the rest of the line.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The text with every control character (C0, DEL, C1), NUL and byte that is no UTF-8
// written as \xNN and a backslash as \\, cut after about `most` bytes of the original at
// a character's end, with "… (N bytes)" telling how long it was.
std::string PrintableText(std::string_view text, size_t most = 80);
