// The layer does what the game asks of it and no more. A call or a flag the game never
// uses answers the API's own "unsupported" error and says so in one line on the
// debugger output, so that a new use is seen at once instead of half working.
#pragma once

// Writes the line "unsupported: <what>".
void TraceUnsupported(const char* what);

// The line, and error given back, for `return Unsupported(...)`.
template <typename Error>
Error Unsupported(const char* what, Error error) {
  TraceUnsupported(what);
  return error;
}
