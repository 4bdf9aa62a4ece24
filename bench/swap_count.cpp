// Preloaded into a program (LD_PRELOAD) by the CPU benchmark: counts the
// program's buffer swaps into the 8-byte file named by IVROMEL_SWAP_COUNTER,
// which the benchmark maps and reads while the program runs.
#include <GL/glx.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<unsigned long long>* openCounter() {
  const char* path = std::getenv("IVROMEL_SWAP_COUNTER");
  if (!path)
    return nullptr;
  const int file = open(path, O_RDWR);
  if (file < 0)
    return nullptr;
  void* memory = mmap(nullptr, sizeof(unsigned long long), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  close(file);
  return memory == MAP_FAILED ? nullptr : static_cast<std::atomic<unsigned long long>*>(memory);
}

} // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  using Swap = void (*)(Display*, GLXDrawable);
  static const Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
  static std::atomic<unsigned long long>* const counter = openCounter();
  next(display, drawable);
  if (counter)
    counter->fetch_add(1);
}
