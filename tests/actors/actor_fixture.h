// What the actor tests share: a DirectDraw object on the headless host with a target
// surface to draw into, pixel reads, and sprite art whose every bitmap is told apart
// by a mark in its first stored row.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <windows.h>
#include <ddraw.h>

class ActorTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new off-screen surface, every pixel the given value.
  IDirectDrawSurface7* MakeSurface(int width, int height, uint8_t value);
  // Its pixels, row after row, without the pitch.
  static std::vector<uint8_t> Pixels(IDirectDrawSurface7* surface);
  // What a colour-keyed copy of the whole frame at (x, y) makes of a fresh target.
  std::vector<uint8_t> Expected(IDirectDrawSurface7* frame, int x, int y);
  // A fresh target, as every test's target starts.
  void ClearTarget();
  // Surfaces the display object holds now.
  size_t LiveSurfaces() const;
  // Replaces the executable's bitmaps with copies that differ from one another.
  static void MarkEveryBitmap();
  // Whether the surface holds exactly the picture of this bitmap.
  bool Holds(IDirectDrawSurface7* surface, int id);

  static constexpr int kTargetWidth = 800;
  static constexpr int kTargetHeight = 600;
  static constexpr uint8_t kTargetFill = 7;
  IDirectDraw7* directDraw = nullptr;
  IDirectDrawSurface7* target = nullptr;
};
