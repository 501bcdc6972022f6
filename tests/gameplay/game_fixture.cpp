/*
 * Brings the program up for the gameplay tests and reads back what the game drew and played. SetUp
 * starts a new game on the one program that every test of the process shares. Region copies pixels
 * out of a surface; Rendered draws the expected text on a scratch surface and reads it through
 * Region too, so the two results compare directly.
 */
#include "tests/gameplay/game_fixture.h"

#include <cstring>

#include "display/bitmap_loader.h"
#include "display/display.h"
#include "game/game_flow.h"
#include "platform/host/headless/headless.h"
#include "platform/host/headless/headless_audio.h"
#include "tests/gameplay/program.h"
#include "tests/support/offscreen_surface.h"

namespace {
bool ProgramIsUp() {
  // The outcome is kept, failure included: the error text is reported once, and later tests stop
  // at SetUp's assertion.
  static const bool up = [] {
    HeadlessReset();
    HeadlessResetAudio();
    std::string error;
    const bool ok = SetUpProgram("Tester", error);
    if (!ok) ADD_FAILURE() << error;
    return ok;
  }();
  return up;
}
}  // namespace

void GameTest::SetUp() {
  ASSERT_TRUE(ProgramIsUp());
  AdvanceSeconds(1.0);
  StartNewGame();
}

void GameTest::AdvanceSeconds(double seconds) { HeadlessAdvanceMicroseconds(static_cast<uint64_t>(seconds * 1e6)); }

std::vector<uint8_t> GameTest::Region(IDirectDrawSurface7* surface, const RECT& rect) {
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  std::vector<uint8_t> pixels;
  if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return pixels;
  const auto* bytes = static_cast<const uint8_t*>(desc.lpSurface);
  // Right and bottom are exclusive, and rows lie a pitch apart, not a width. At one byte a pixel,
  // {270, 374, 500, 394} gives 20 rows of 230 bytes.
  for (LONG y = rect.top; y < rect.bottom; ++y)
    pixels.insert(pixels.end(), bytes + y * desc.lPitch + rect.left, bytes + y * desc.lPitch + rect.right);
  surface->Unlock(nullptr);
  return pixels;
}

IDirectDrawSurface7* GameTest::Scratch(uint8_t value) {
  // The caller owns the surface and must release it; null means it could not be made.
  IDirectDrawSurface7* surface = MakeOffscreenSurface(gDirectDraw, 800, 600);
  if (surface) FillSurface(surface, value);
  return surface;
}

std::vector<uint8_t> GameTest::Rendered(const RECT& rect, uint8_t fill, COLORREF colour, bool transparent,
                                        const std::vector<Text>& texts) {
  IDirectDrawSurface7* surface = Scratch(fill);
  if (!surface) return {};
  HDC dc = nullptr;
  if (SUCCEEDED(surface->GetDC(&dc))) {
    SetTextColor(dc, colour);
    if (transparent) SetBkMode(dc, TRANSPARENT);
    for (const Text& t : texts)
      ExtTextOutA(dc, t.x, t.y, 0, nullptr, t.text.c_str(), static_cast<UINT>(t.text.size()), nullptr);
    // The context goes back before Region, since DirectDraw refuses a lock while one is out.
    surface->ReleaseDC(dc);
  }
  std::vector<uint8_t> pixels = Region(surface, rect);
  surface->Release();
  return pixels;
}

size_t GameTest::SoundStarts(const void* buffer, size_t from) {
  const auto& starts = HeadlessAudioStarts();
  size_t n = 0;
  for (size_t i = from; i < starts.size(); ++i)
    if (buffer && starts[i].buffer == buffer) ++n;
  return n;
}

size_t GameTest::SoundCount() { return HeadlessAudioStarts().size(); }

DWORD GameTest::PaletteIndexOf(COLORREF colour) { return MatchColor(gBackBuffer, colour); }
