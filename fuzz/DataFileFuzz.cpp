// The data file reader: the line split (DataText::SetText) against a plain
// one-pass split, then the header and the field split into two small grids.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/DataFile.h"
#include "text/DataText.h"
#include "text/TextGrid.h"

namespace {

// The bytes with every line break (CR LF, CR, LF) as one LF, without a
// final one: what the lines joined by LF must give.
std::string WithPlainBreaks(std::string_view bytes) {
  std::string plain;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool crLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    plain += bytes[i] == '\r' ? '\n' : bytes[i];
    if (crLf) ++i;
  }
  if (plain.ends_with('\n')) plain.pop_back();
  return plain;
}

std::string JoinedLines(const DataText& text) {
  std::string joined;
  for (std::size_t i = 0; i < text.LineCount(); ++i) {
    if (i > 0) joined += '\n';
    joined += text.Line(i);
  }
  return joined;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  DataText text;
  text.SetText(bytes);
  if (JoinedLines(text) != WithPlainBreaks(bytes)) std::abort();

  DataFile file(std::move(text));
  // The grids of a window whose fields say 3 and 1, whatever the header says.
  TextGrid coefficients(4, 4);
  TextGrid rightSides(2, 4);
  file.MoveRowsInto(coefficients, rightSides);
  return 0;
}
