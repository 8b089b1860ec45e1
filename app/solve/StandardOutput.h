#pragma once

#include <cstdio>
#include <string_view>

// The standard output of slau-solve with every write checked, so that a full
// disk or a failing device never passes for a finished run.
class StandardOutput {
 public:
  explicit StandardOutput(std::FILE* file) : file_(file) {}
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Writes through the stream's buffer. The first write that fails raises
  // Fault "Cannot write the standard output. <system error text>"; after it
  // every write is dropped, so that the fault is told once.
  void Write(std::string_view bytes);
  // Flushes what the buffer holds and closes the stream; a failure, of the
  // flush or of the close, raises as Write does unless a write failed before.
  void Close();
  // True once a write, the flush or the close has failed.
  bool Failed() const { return failed_; }

 private:
  [[noreturn]] void Fail();

  std::FILE* file_;
  bool failed_ = false;
};
