#include "text/DataText.h"

#include <iterator>
#include <utility>

#include "core/ParallelRows.h"
#include "text/FileBytes.h"
#include "text/FileReplacement.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Position of the first CR or LF in `bytes` from `from` on, or its size when
// there is none.
std::size_t LineEnd(std::string_view bytes, std::size_t from = 0) {
  std::size_t i = from;
  while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') ++i;
  return i;
}

// A text is split in pieces of about this size, each on its own thread.
constexpr std::size_t kSplitPiece = 1 << 20;
// What a thread needs to pay for itself is counted in cells of about this size.
constexpr std::size_t kBytesPerCell = 16;

// The start of a line at or after `from`: just after the first break that
// ends there or later (a CR followed by LF is one break), or the size.
std::size_t LineStartFrom(std::string_view bytes, std::size_t from) {
  const std::size_t end = LineEnd(bytes, from);
  if (end == bytes.size()) return end;
  const bool crLf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
  return end + (crLf ? 2 : 1);
}

// The lines of `bytes`, each break ending one; no line after a final break.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < bytes.size();) {
    const std::size_t end = LineEnd(bytes, start);
    lines.emplace_back(bytes.substr(start, end - start));
    start = LineStartFrom(bytes, end);
  }
  return lines;
}

// Pieces of `bytes` that each hold whole lines, so that splitting them one by
// one and joining the lines gives the lines of the whole.
std::vector<std::string_view> WholeLinePieces(std::string_view bytes) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.size() - start <= kSplitPiece
                                ? bytes.size()
                                : LineStartFrom(bytes, start + kSplitPiece);
    pieces.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return pieces;
}

// Output is gathered into blocks of this size before each write, so that a
// large text is never built whole in memory.
constexpr std::size_t kWriteBlock = 1 << 20;

}  // namespace

void DataText::Clear() { lines_.clear(); }

void DataText::Append(std::string line) { lines_.push_back(std::move(line)); }

std::size_t DataText::LineCount() const { return lines_.size(); }

const std::string& DataText::Line(std::size_t index) const { return lines_.at(index); }

void DataText::SetText(std::string_view bytes, Progress& progress) {
  const std::vector<std::string_view> pieces = WholeLinePieces(bytes);
  std::vector<std::vector<std::string>> pieceLines(pieces.size());
  const auto splitPiece = [&](std::int64_t piece) {
    const auto k = static_cast<std::size_t>(piece);
    pieceLines[k] = SplitLines(pieces[k]);
    return true;
  };
  RunRows(static_cast<std::int64_t>(pieces.size()), kSplitPiece / kBytesPerCell, progress,
          splitPiece)
      .RethrowRaised();

  std::size_t count = 0;
  for (const auto& lines : pieceLines) count += lines.size();
  std::vector<std::string> lines;
  lines.reserve(count);
  for (auto& piece : pieceLines) {
    std::move(piece.begin(), piece.end(), std::back_inserter(lines));
    std::vector<std::string>().swap(piece);
  }
  lines_ = std::move(lines);
}

void DataText::WriteLines(const std::function<void(std::string_view)>& write,
                          Progress& progress) const {
  const auto total = static_cast<std::int64_t>(lines_.size());
  std::string block;
  block.reserve(kWriteBlock);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    if (block.size() + line.size() + kLineBreak.size() > kWriteBlock) {
      write(block);
      block.clear();
      progress.Advance(static_cast<std::int64_t>(i), total);
      progress.StopIfCancelled();
    }
    if (line.size() >= kWriteBlock) {
      write(line);
    } else {
      block += line;
    }
    block += kLineBreak;
  }
  write(block);
}

void DataText::LoadFromFile(const std::string& path, Progress& progress) {
  SetText(ReadFileBytes(path, progress), progress);
}

void DataText::SaveToFile(const std::string& path, Progress& progress) const {
  ReplaceFile(path, [&](const ByteSink& sink) { WriteLines(sink, progress); });
}
