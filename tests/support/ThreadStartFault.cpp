/*
 * Defines pthread_create in the program itself, so thread starts that reach it can be failed on
 * demand. A guard object raises a flag and zeroes a count, both thread-local, so starts made by
 * other threads still go through.
 */
#include "tests/support/ThreadStartFault.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>

namespace {

thread_local bool refusing = false;
thread_local int refused = 0;

using StartThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

}  // namespace

ScopedThreadStartFault::ScopedThreadStartFault() {
  refusing = true;
  refused = 0;
}

ScopedThreadStartFault::~ScopedThreadStartFault() { refusing = false; }

int ScopedThreadStartFault::Refused() const { return refused; }

// Stands in for the C library's, which std::thread calls; passes the call
// on unless refusing.
extern "C" int pthread_create(pthread_t* __restrict thread,
                              const pthread_attr_t* __restrict attributes, void* (*start)(void*),
                              void* __restrict argument) noexcept {
  if (refusing) {
    ++refused;
    return EAGAIN;
  }
  // RTLD_NEXT finds the definition after this one; a plain call by name would come back here
  // without end. The static keeps the lookup to the first call passed on.
  static const auto next = reinterpret_cast<StartThread>(dlsym(RTLD_NEXT, "pthread_create"));
  return next(thread, attributes, start, argument);
}
