#include "app/solve/StandardOutput.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "core/Fault.h"

void StandardOutput::Write(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
}

void StandardOutput::Close() {
  if (failed_ || file_ == nullptr) return;
  errno = 0;
  // A write that failed inside the stream's own flush leaves only its error
  // flag: the buffer it could not write is gone, and fflush then succeeds.
  const bool flushed = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
  if (!flushed) errno = flushError;
  if (!flushed || !closed) Fail();
}

void StandardOutput::Fail() {
  failed_ = true;
  // A stream that failed without telling why (errno 0) failed as a device.
  const int error = errno != 0 ? errno : EIO;
  throw Fault(FaultKind::kFile,
              std::string("Cannot write the standard output. ") + std::strerror(error));
}
