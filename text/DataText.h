#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Progress.h"

// The data text buffer: an ordered list of text lines, the lines of the last
// conversion or of the last file read.
class DataText {
 public:
  void Clear();
  void Append(std::string line);
  // A last line left empty by a final line break is not counted.
  std::size_t LineCount() const;
  // Line i from 0, without its line break.
  const std::string& Line(std::size_t index) const;

  // Replaces the content with `bytes`: CR LF, a lone CR and a lone LF each end
  // a line. Large texts are split on several threads.
  void SetText(std::string_view bytes, Progress& progress = NoProgress());
  // Every line followed by CR LF, handed to `write` in blocks of about a
  // megabyte (a longer line goes alone), so that a large text is never built
  // whole in memory. Progress counts lines; a cancel between blocks raises
  // Cancelled.
  void WriteLines(const std::function<void(std::string_view)>& write,
                  Progress& progress = NoProgress()) const;

  // Replaces the content with the file's text. A file that cannot be opened
  // raises Fault `Cannot open file "<full path>". <system error text>`; so do a
  // folder and a read error. The buffer then keeps what it held, also when
  // the load is cancelled (Cancelled; progress counts bytes read).
  void LoadFromFile(const std::string& path, Progress& progress = NoProgress());

  // Writes every line followed by CR LF, as 8-bit text, creating or replacing
  // the file so that it is always whole, or writing it in place where it has
  // other names or cannot be replaced (ReplaceFile in FileReplacement.h, with
  // its faults). A cancel (Cancelled; progress counts lines written) leaves
  // the old file as it was and no temporary file; during a write in place it
  // is the fault that says the file may be incomplete.
  void SaveToFile(const std::string& path, Progress& progress = NoProgress()) const;

 private:
  std::vector<std::string> lines_;
};
