// A small file replaced whole or not at all, by programs that may share it (the same game
// played several times at once) and may be killed at any moment.
#pragma once
#include <string>

// Writes text into a temporary file beside path and renames it over path, so a reader
// sees the old file or the new one, never a part. Before that, the temporaries of earlier
// writers that were killed mid-write are removed; those of writers still at work are left
// alone. False with errno set when the file cannot be replaced (its folder must exist).
bool ReplaceFileWhole(const std::string& path, const std::string& text);
