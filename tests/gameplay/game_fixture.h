// In-process tests of the game on the headless host. The program is set up once per
// process, as start-up does, and every test starts a new game a second of virtual time
// later, so the tick's own clocks have long run out. The virtual clock only goes forward.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>
#include <ddraw.h>

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;

  static void AdvanceSeconds(double seconds);
  // The surface's pixels in the rectangle, row after row.
  static std::vector<uint8_t> Region(IDirectDrawSurface7* surface, const RECT& rect);
  // A scratch 800 x 600 surface with every pixel the value.
  static IDirectDrawSurface7* Scratch(uint8_t value);
  // Texts drawn with GDI into a scratch surface whose rectangle was filled with the
  // value first: what the game's own drawing should look like.
  struct Text {
    int x, y;
    std::string text;
  };
  static std::vector<uint8_t> Rendered(const RECT& rect, uint8_t fill, COLORREF colour, bool transparent,
                                       const std::vector<Text>& texts);
  // Starts of a sound effect's buffer since the given index of the recorder.
  static size_t SoundStarts(const void* buffer, size_t from);
  static size_t SoundCount();
  static DWORD PaletteIndexOf(COLORREF colour);
};
