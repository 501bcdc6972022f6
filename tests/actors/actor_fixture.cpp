/*
 * Gives each actor test a reset headless host, a DirectDraw object and a filled target, and judges
 * drawing by reading surfaces back as byte vectors. Expected draws a frame onto a separate
 * reference surface for a test to hold its target against. MarkEveryBitmap puts marked copies in
 * place of the embedded bitmaps, and Holds recognises a surface by loading a bitmap again;
 * TearDown restores the embedded resources.
 */
#include "tests/actors/actor_fixture.h"

#include <cstring>
#include <vector>

#include "display/bitmap_loader.h"
#include "platform/ddraw/ddraw_testing.h"
#include "platform/host/headless/headless.h"
#include "platform/kernel/resource_file.h"
#include "tests/support/offscreen_surface.h"

void ActorTest::SetUp() {
  HeadlessReset();
  ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&directDraw), IID_IDirectDraw7, nullptr), DD_OK);
  ASSERT_EQ(directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  target = MakeSurface(kTargetWidth, kTargetHeight, kTargetFill);
  ASSERT_NE(target, nullptr);
}

void ActorTest::TearDown() {
  RestoreEmbeddedResources();
  // TearDown also runs after a fatal failure in SetUp, so either pointer may still be null.
  if (target) target->Release();
  target = nullptr;
  if (directDraw) directDraw->Release();
  directDraw = nullptr;
}

IDirectDrawSurface7* ActorTest::MakeSurface(int width, int height, uint8_t value) {
  IDirectDrawSurface7* surface = MakeOffscreenSurface(directDraw, width, height);
  if (surface) FillSurface(surface, value);
  return surface;
}

std::vector<uint8_t> ActorTest::Pixels(IDirectDrawSurface7* surface) {
  DDSURFACEDESC2 desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  std::vector<uint8_t> pixels;
  if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return pixels;
  const auto* bytes = static_cast<const uint8_t*>(desc.lpSurface);
  // The pitch may exceed the width, so each row is copied on its own, one byte per pixel.
  for (DWORD y = 0; y < desc.dwHeight; ++y)
    pixels.insert(pixels.end(), bytes + y * desc.lPitch, bytes + y * desc.lPitch + desc.dwWidth);
  surface->Unlock(nullptr);
  return pixels;
}

std::vector<uint8_t> ActorTest::Expected(IDirectDrawSurface7* frame, int x, int y) {
  IDirectDrawSurface7* reference = MakeSurface(kTargetWidth, kTargetHeight, kTargetFill);
  // Pixels of the key colour leave kTargetFill showing, so the result matches only a draw onto a
  // target still in its starting state.
  EXPECT_EQ(reference->BltFast(x, y, frame, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
  std::vector<uint8_t> pixels = Pixels(reference);
  reference->Release();
  return pixels;
}

void ActorTest::ClearTarget() { ASSERT_EQ(FillSurface(target, kTargetFill), DD_OK); }

size_t ActorTest::LiveSurfaces() const { return DirectDrawLiveSurfaces(directDraw).size(); }

void ActorTest::MarkEveryBitmap() {
  const EmbeddedImage image = EmbeddedResourceImage();
  std::vector<uint8_t> copy(image.data, image.data + image.size);
  std::vector<ResourceEntry> entries;
  ASSERT_TRUE(ParseResourceFile(copy.data(), copy.size(), entries));
  for (const ResourceEntry& entry : entries) {
    // Entries named by a string are skipped, since the mark is made from a numeric id.
    if (!entry.type.isId || entry.type.id != 2 || !entry.name.isId) continue;
    // Eight pixels of the first stored row spell the id in white and black, which every
    // palette keeps apart.
    uint8_t* bits = const_cast<uint8_t*>(entry.data);  // inside copy
    uint32_t headerSize;
    std::memcpy(&headerSize, bits, 4);
    uint8_t* row = bits + headerSize + 256 * 4;
    ASSERT_LE(static_cast<size_t>(row + 8 - bits), entry.size);
    // The lowest bit comes first: id 119 gives 255, 255, 255, 0, 255, 255, 255, 0.
    for (int bit = 0; bit < 8; ++bit) row[bit] = (entry.name.id >> bit) & 1 ? 255 : 0;
  }
  ASSERT_TRUE(SetExecutableResources(copy.data(), copy.size()));
}

bool ActorTest::Holds(IDirectDrawSurface7* surface, int id) {
  if (!surface) return false;
  IDirectDrawSurface7* fresh = LoadBitmapSurface(directDraw, MAKEINTRESOURCE(id), 0, 0);
  if (!fresh) return false;
  const bool same = Pixels(fresh) == Pixels(surface);
  fresh->Release();
  return same;
}
