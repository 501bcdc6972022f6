// Counts a program's calls of clock_gettime and its allocations (malloc, calloc, realloc
// and the aligned forms, which operator new comes to), for every thread and for the main
// thread alone, loaded into it with LD_PRELOAD. The four counts are kept in the file
// that GORVIX_COUNTS names, mapped into memory, so a benchmark reads them while the
// program runs without asking it anything: clock_gettime of all threads, of the main
// thread, allocations of all threads, of the main thread, each a 64-bit count in the
// machine's byte order.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* old, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

enum { kClockAll, kClockMain, kAllocAll, kAllocMain, kCounts };

static uint64_t gLocal[kCounts];
static uint64_t* gCounts = gLocal;
static pthread_t gMainThread;
static int gStarted;
static int (*gRealClockGettime)(clockid_t, struct timespec*);

static void Count(int all, int main) {
  __atomic_fetch_add(&gCounts[all], 1, __ATOMIC_RELAXED);
  if (gStarted && pthread_equal(pthread_self(), gMainThread)) __atomic_fetch_add(&gCounts[main], 1, __ATOMIC_RELAXED);
}

__attribute__((constructor)) static void Start(void) {
  gMainThread = pthread_self();
  gRealClockGettime = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
  const char* path = getenv("GORVIX_COUNTS");
  if (path && *path) {
    const int file = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file >= 0) {
      if (ftruncate(file, sizeof gLocal) == 0) {
        void* shared = mmap(NULL, sizeof gLocal, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        if (shared != MAP_FAILED) gCounts = (uint64_t*)shared;
      }
      close(file);
    }
  }
  gStarted = 1;
}

int clock_gettime(clockid_t clock, struct timespec* now) {
  Count(kClockAll, kClockMain);
  if (!gRealClockGettime) {
    errno = ENOSYS;
    return -1;
  }
  return gRealClockGettime(clock, now);
}

void* malloc(size_t size) {
  Count(kAllocAll, kAllocMain);
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  Count(kAllocAll, kAllocMain);
  return __libc_calloc(count, size);
}

void* realloc(void* old, size_t size) {
  Count(kAllocAll, kAllocMain);
  return __libc_realloc(old, size);
}

void* memalign(size_t alignment, size_t size) {
  Count(kAllocAll, kAllocMain);
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size) {
  void* p = memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
