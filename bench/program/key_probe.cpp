// The key timing benchmark's hands and eyes on an X desktop: keys typed through XTest,
// and the screen read through X shared memory, as fast as the X server answers.
//
//     key_probe tap KEY...
//         presses the keys in order and lets them go in reverse; prints the monotonic
//         clock's seconds at which the X server had handed the last press to the program
//     key_probe presses X Y W H COUNT PERIOD_MS KEY... [+HELD...]
//         COUNT presses of the KEYs in turn, each held until the dragon-red pixels of the
//         screen's rectangle (X, Y, W, H) change, then let go and followed by a pause of
//         one to two periods (so that presses fall evenly across the program's ticks);
//         the +HELD keys are held throughout. One line a press, "press SENT SEEN" in
//         seconds, or "lost SENT" when nothing changed within five periods (at least a
//         quarter second), after which it stops.
//
// A press counts as sent when the X server has answered a request made after it: by
// then it has handed the key to the program's connection.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {
double Now() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

void SleepFor(double seconds) {
  const timespec span = {static_cast<time_t>(seconds),
                         static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  nanosleep(&span, nullptr);
}

KeyCode CodeOf(Display* display, const std::string& name) {
  const KeySym symbol = XStringToKeysym(name.c_str());
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
  if (!code) {
    std::fprintf(stderr, "key_probe: no key %s\n", name.c_str());
    std::exit(2);
  }
  return code;
}

// Sends a key and waits until the server has handled it; the clock then.
double Send(Display* display, KeyCode code, bool down) {
  XTestFakeKeyEvent(display, code, down, CurrentTime);
  XSync(display, False);
  return Now();
}

// The screen's rectangle through shared memory, reduced to which of its pixels are the
// dragon's red.
class RedWatch {
 public:
  RedWatch(Display* display, int x, int y, int w, int h) : display_(display), x_(x), y_(y) {
    const int screen = DefaultScreen(display);
    image_ = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap, nullptr,
                             &shm_, w, h);
    if (!image_ || image_->bits_per_pixel != 32) {
      std::fprintf(stderr, "key_probe: the screen is not 32 bits a pixel\n");
      std::exit(2);
    }
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * h, IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display, &shm_);
    XSync(display, False);
    shmctl(shm_.shmid, IPC_RMID, nullptr);
    mask_.resize(static_cast<size_t>(w) * h);
  }
  ~RedWatch() {
    XShmDetach(display_, &shm_);
    shmdt(shm_.shmaddr);
  }
  const std::vector<bool>& Look() {
    XShmGetImage(display_, DefaultRootWindow(display_), image_, x_, y_, AllPlanes);
    size_t i = 0;
    for (int row = 0; row < image_->height; ++row) {
      const auto* pixels =
          reinterpret_cast<const uint32_t*>(image_->data + static_cast<ptrdiff_t>(row) * image_->bytes_per_line);
      for (int column = 0; column < image_->width; ++column) {
        const uint32_t p = pixels[column];
        mask_[i++] = (p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) < 90 && (p & 0xFF) < 90;
      }
    }
    return mask_;
  }

 private:
  Display* display_;
  int x_, y_;
  XImage* image_ = nullptr;
  XShmSegmentInfo shm_ = {};
  std::vector<bool> mask_;
};

size_t Differences(const std::vector<bool>& a, const std::vector<bool>& b) {
  size_t count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

int Presses(Display* display, char** argv, int argc) {
  const int x = std::atoi(argv[0]), y = std::atoi(argv[1]), w = std::atoi(argv[2]), h = std::atoi(argv[3]);
  const int count = std::atoi(argv[4]);
  const double period = std::atof(argv[5]) / 1000;
  std::vector<KeyCode> keys, held;
  for (int i = 6; i < argc; ++i)
    (argv[i][0] == '+' ? held : keys).push_back(CodeOf(display, argv[i] + (argv[i][0] == '+')));
  if (keys.empty()) return 2;
  RedWatch watch(display, x, y, w, h);
  for (KeyCode key : held) Send(display, key, true);
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> pause(period, 2 * period);
  const double timeout = std::max(0.25, 5 * period);
  // A change of fewer pixels than this is noise (a corner of something passing by).
  constexpr size_t kChanged = 20;
  SleepFor(pause(random));
  for (int i = 0; i < count; ++i) {
    const std::vector<bool> before = watch.Look();
    const KeyCode key = keys[static_cast<size_t>(i) % keys.size()];
    const double sent = Send(display, key, true);
    double seen = 0;
    while (!seen && Now() - sent < timeout)
      if (Differences(watch.Look(), before) >= kChanged) seen = Now();
    Send(display, key, false);
    if (!seen) {
      std::printf("lost %.6f\n", sent);
      break;
    }
    std::printf("press %.6f %.6f\n", sent, seen);
    SleepFor(pause(random));
  }
  for (KeyCode key : held) Send(display, key, false);
  std::fflush(stdout);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  int event, error, major, minor;
  if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor) || !XShmQueryExtension(display)) {
    std::fprintf(stderr, "key_probe: no X display with XTest and shared memory\n");
    return 2;
  }
  const std::string mode = argc > 1 ? argv[1] : "";
  int status = 2;
  if (mode == "tap" && argc > 2) {
    std::vector<KeyCode> codes;
    for (int i = 2; i < argc; ++i) codes.push_back(CodeOf(display, argv[i]));
    double sent = 0;
    for (KeyCode code : codes) sent = Send(display, code, true);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) Send(display, *it, false);
    std::printf("%.6f\n", sent);
    status = 0;
  } else if (mode == "presses" && argc > 8) {
    status = Presses(display, argv + 2, argc - 2);
  } else {
    std::fprintf(stderr, "usage: key_probe tap KEY... | key_probe presses X Y W H COUNT PERIOD_MS KEY... [+HELD...]\n");
  }
  XCloseDisplay(display);
  return status;
}
