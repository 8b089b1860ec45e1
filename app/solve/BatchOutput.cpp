/*
 * Formats results into bytes: matrices and the data text leave through StandardOutput, which
 * checks its writes, messages go straight to a FILE, and saved tables go to the sink that
 * ReplaceFile hands over.
 */
#include "app/solve/BatchOutput.h"

#include <string>

#include "core/MatrixIndex.h"
#include "text/FileReplacement.h"
#include "text/NumberText.h"
#include "text/TableFile.h"
#include "ui/commands/CommandToolkit.h"

namespace {

void Write(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

void AppendValue(std::string& line, Extended value, bool hex) {
  if (!hex) {
    line += FormatGeneral(value, ".");
    return;
  }
  char buffer[64];
  // The returned length leaves out the closing null, so that byte is not appended.
  const int length = std::snprintf(buffer, sizeof buffer, "%La", value);
  line.append(buffer, static_cast<std::size_t>(length));
}

}  // namespace

void WriteMatrix(StandardOutput& out, const axtype& matrix, std::int32_t n, std::int32_t m,
                 bool hex) {
  std::string line;
  for (std::int64_t i = 1; i <= n; ++i) {
    line.clear();
    for (std::int64_t j = 1; j <= m; ++j) {
      if (j > 1) line += ' ';
      AppendValue(line, matrix[ElementIndex(i, j, m)], hex);
    }
    line += '\n';
    out.Write(line);
  }
}

void WriteDataText(StandardOutput& out, const DataText& text) {
  text.WriteLines([&out](std::string_view bytes) { out.Write(bytes); });
}

void WriteMessage(std::FILE* out, std::string_view text) {
  constexpr std::string_view kBreak = kBoxLineBreak;
  // Each round cuts off the part already written, so the search starts anew at the rest: "a\r\nb"
  // gives the lines "a" and "b". A break at the very end adds an empty line.
  for (std::size_t at = text.find(kBreak); at != std::string_view::npos; at = text.find(kBreak)) {
    Write(out, text.substr(0, at));
    Write(out, "\n");
    text.remove_prefix(at + kBreak.size());
  }
  Write(out, text);
  Write(out, "\n");
}

void SaveResultTables(const std::string& path, const std::vector<std::vector<Extended>>& tables,
                      std::int32_t n, std::int32_t m) {
  const TableFormat format = TableFormatOfName(path).value_or(TableFormat::kTextMatrix);
  ReplaceFile(path, [&](const ByteSink& sink) {
    for (std::size_t k = 0; k < tables.size(); ++k) {
      if (k > 0) sink("\n");
      // Each table must hold n * m values, since the view gets a bare pointer and no length.
      WriteTable(format, {tables[k].data(), n, m}, FormatRoundTrip, sink);
    }
  });
}
