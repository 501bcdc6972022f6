// The real game's pace on the SDL host: start-up's display steps, then each level
// played by the game's own frame step for a few seconds, with its ticks counted by the
// pictures they present. The dragon must live for that: walkers are taken away as they
// come and the bomb never falls, so no frame shows the game-over screen. Reports each
// level's tick rate against its designed limit and the processor time. Run from
// anywhere: it works in the source folder, where resource/background.bmp is. Needs a
// display (for example Xvfb); without one it says so and ends.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <windows.h>
#include <ddraw.h>

#include "app/game_window.h"
#include "bench/display/bench_clock.h"
#include "display/display.h"
#include "game/game_flow.h"
#include "game/game_objects.h"
#include "input/keyboard.h"
#include "platform/ddraw/ddraw_testing.h"

int main(int argc, char** argv) {
  const double runSeconds = argc > 1 ? std::atof(argv[1]) : 4.0;
  if (chdir(GORVIX_SOURCE_DIR) != 0) return 1;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND window = CreateGameWindow(instance);
  if (!window) {
    std::puts("game pacing: no display to present to; nothing measured");
    return 0;
  }
  if (FAILED(InitDisplay(window)) || FAILED(InitKeyboard(instance, window))) {
    std::puts("game pacing: the display or the keyboard could not be set up");
    return 1;
  }
  ShowWindow(window, SW_SHOWDEFAULT);
  SetFocus(window);

  std::printf("%-6s %9s %9s %8s %7s %9s\n", "level", "ticks/s", "designed", "error", "cpu", "ticks");
  for (int level = 1; level <= 3; ++level) {
    StartNewGame();
    gLevel = level;
    ResetLevel();
    const double designed = 1.0 / (0.05000000074505806 - 0.01 * level);
    uint64_t lastPresent = DirectDrawLastPresentCount(gDirectDraw);
    long ticks = 0;
    double first = 0, last = 0;
    const double cpuStart = ProcessorSeconds();
    const double start = Seconds();
    while (Seconds() - start < runSeconds) {
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      // The tick comes at the start of the frame step, before its present takes its time.
      const double stepStart = Seconds();
      FrameStep();
      for (int i = 0; i < kEnemyCount; ++i) gEnemies[i].SetAlive(0);
      gBomb->Reset();
      // While the dragon is alive only a tick changes the picture, so each present is a tick.
      if (DirectDrawLastPresentCount(gDirectDraw) != lastPresent) {
        lastPresent = DirectDrawLastPresentCount(gDirectDraw);
        last = stepStart;
        if (ticks++ == 0) first = last;
      }
    }
    if (gPlayer->IsDead()) std::puts("game pacing: the dragon died; the count is off");
    const double rate = ticks > 1 ? (ticks - 1) / (last - first) : 0.0;
    std::printf("%-6d %9.2f %9.2f %7.2f%% %6.1f%% %9ld\n", level, rate, designed, 100.0 * (rate - designed) / designed,
                100.0 * (ProcessorSeconds() - cpuStart) / (Seconds() - start), ticks);
  }
  DeleteGameObjects();
  return 0;
}
