// The display: the full-screen 800 x 600 x 8 flip chain with its palette, the
// background and the four overlay screens; showing each frame and rebuilding the
// surfaces when their memory was lost.
#pragma once
#include <windows.h>
#include <ddraw.h>

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kScreenBitsPerPixel = 8;
// The backdrop; its colour table is also the screen palette.
constexpr const char* kBackgroundFile = "resource/background.bmp";

extern IDirectDraw7* gDirectDraw;
extern IDirectDrawSurface7* gPrimarySurface;
extern IDirectDrawSurface7* gBackBuffer;  // all drawing goes here
extern IDirectDrawPalette* gPalette;
extern IDirectDrawSurface7* gBackgroundSurface;
extern IDirectDrawSurface7* gGameOverScreen;
extern IDirectDrawSurface7* gNextLevelScreen;
extern IDirectDrawSurface7* gVictoryScreen;
extern IDirectDrawSurface7* gIntroScreen;

// The display steps of start-up, for the game window: DirectDraw, exclusive full
// screen, the mode, the flip chain, the palette, the background and the screens, the
// actors' sprites, and the background into both buffers. The first failing step's
// result, else DD_OK.
HRESULT InitDisplay(HWND window);

// Flips the back buffer to the screen; lost surfaces are rebuilt.
void PresentFrame();

// Copies the picture on the screen into the back buffer. After a flip the back buffer
// holds the picture before last, so once play stops and only the overlay is drawn, the
// flips would show the last two pictures in turn; with both buffers alike the screen
// stands still.
void HoldShownFrame();

// Gives every surface its memory and its picture back after a lost flip.
void RestoreSurfaces();

// The actors' sprite loads (the missiles, the walkers, the player, the explosions, the
// boss and the bomb), which start-up and every restore run; the actors define it.
void LoadActorSprites();
