#include "text/DataText.h"

#include <utility>

#include "core/Fault.h"
#include "core/MachineMemory.h"
#include "core/ParallelRows.h"
#include "core/WorkSizes.h"
#include "text/CrLf.h"
#include "text/FileBytes.h"
#include "text/FileReplacement.h"

namespace {

// Position of the first CR or LF in `bytes` from `from` on, or its size when
// there is none.
std::size_t LineEnd(std::string_view bytes, std::size_t from = 0) {
  std::size_t i = from;
  while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') ++i;
  return i;
}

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
// Without `lines` they are only counted; with it they are written there.
std::size_t SplitLines(std::string_view bytes, std::string* lines = nullptr) {
  std::size_t count = 0;
  for (std::size_t start = 0; start < bytes.size(); ++count) {
    const std::size_t end = LineEnd(bytes, start);
    if (lines != nullptr) lines[count].assign(bytes.substr(start, end - start));
    start = LineStartFrom(bytes, end);
  }
  return count;
}

// Pieces of `bytes` that each hold whole lines, so that splitting them one by
// one and joining the lines gives the lines of the whole.
std::vector<std::string_view> WholeLinePieces(std::string_view bytes, std::size_t piece) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end =
        bytes.size() - start <= piece ? bytes.size() : LineStartFrom(bytes, start + piece);
    pieces.push_back(bytes.substr(start, end - start));
    start = end;
  }
  return pieces;
}

}  // namespace

void DataText::Clear() { lines_.clear(); }

void DataText::Append(std::string line) { lines_.push_back(std::move(line)); }

std::size_t DataText::LineCount() const { return lines_.size(); }

const std::string& DataText::Line(std::size_t index) const { return lines_.at(index); }

void DataText::SetText(std::string_view bytes, Progress& progress) {
  // Two passes over the pieces, each on several threads: the lines are
  // counted, then split straight into their places, so that no line is held
  // twice (a line costs its text and one string).
  // Pieces of about a byte piece each (WorkSizes), each on its own thread.
  const std::size_t piece = CurrentWorkSizes().bytePiece;
  const std::vector<std::string_view> pieces = WholeLinePieces(bytes, piece);
  const auto pieceCells = static_cast<std::int64_t>(piece / kBytesPerCell);
  std::vector<std::size_t> firstLines(pieces.size() + 1, 0);
  const auto countPiece = [&](std::int64_t piece) {
    const auto k = static_cast<std::size_t>(piece);
    firstLines[k + 1] = SplitLines(pieces[k]);
    return true;
  };
  const std::int64_t pieceCount = static_cast<std::int64_t>(pieces.size());
  RunRows(pieceCount, pieceCells, progress, countPiece).RethrowRaised();
  for (std::size_t k = 0; k < pieces.size(); ++k) firstLines[k + 1] += firstLines[k];

  std::vector<std::string> lines;
  if (!MachineCanHold(firstLines.back(), sizeof(std::string)))
    RaiseOutOfMemory(firstLines.back(), sizeof(std::string));
  lines.resize(firstLines.back());
  const auto splitPiece = [&](std::int64_t piece) {
    const auto k = static_cast<std::size_t>(piece);
    SplitLines(pieces[k], lines.data() + firstLines[k]);
    return true;
  };
  RunRows(pieceCount, pieceCells, progress, splitPiece).RethrowRaised();
  lines_ = std::move(lines);
}

void DataText::WriteLines(const std::function<void(std::string_view)>& write,
                          Progress& progress) const {
  const auto total = static_cast<std::int64_t>(lines_.size());
  // Output is gathered into blocks of a byte piece each (WorkSizes) before each
  // write, so that a large text is never built whole in memory.
  const std::size_t blockSize = CurrentWorkSizes().bytePiece;
  std::string block;
  block.reserve(blockSize);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    if (block.size() + line.size() + kCrLf.size() > blockSize) {
      write(block);
      block.clear();
      progress.Advance(static_cast<std::int64_t>(i), total);
      progress.StopIfCancelled();
    }
    if (line.size() >= blockSize) {
      write(line);
    } else {
      block += line;
    }
    block += kCrLf;
  }
  write(block);
}

void DataText::LoadFromFile(const std::string& path, Progress& progress) {
  SetText(ReadFileBytes(path, progress), progress);
}

void DataText::SaveToFile(const std::string& path, Progress& progress) const {
  ReplaceFile(path, [&](const ByteSink& sink) { WriteLines(sink, progress); });
}
