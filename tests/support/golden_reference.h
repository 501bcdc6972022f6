// References committed in the source tree, compared with what a test sees: pictures of
// the game, of the launcher and of the page's references, and texts beside them. Our
// font and our art are deterministic, so a picture must match to the pixel. After a
// change meant to change one (new art, say), rewrite them all on purpose:
//   make golden        (it runs the tests labelled golden with GORVIX_UPDATE_GOLDEN=1)
// A test program that calls these carries the ctest label golden.
#pragma once
#include <string>

#include "tests/support/png_file.h"

// Fails the calling test where the picture differs from the PNG at path (from the
// source tree's root), saving what it saw beside the temporary files; when rewriting,
// writes the reference and marks the test skipped.
void ExpectAsRecorded(const Picture& shown, const std::string& path);
// The same for a text.
void ExpectTextAsRecorded(const std::string& shown, const std::string& path);
