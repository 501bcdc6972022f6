// Pictures compared with their committed references in tests/gameplay/golden. Our font
// and our art are deterministic, so a picture must match to the pixel. After a change
// meant to change a picture (new art, say), rewrite the references on purpose:
//   make golden        (or GORVIX_UPDATE_GOLDEN=1 on the test)
#pragma once
#include <string>

#include "tests/support/png_file.h"

// Fails the calling test where the picture differs from golden/<name>.png, saving what
// it saw beside the temporary files; when rewriting, writes the reference and skips.
void ExpectAsRecorded(const Picture& shown, const std::string& name);
