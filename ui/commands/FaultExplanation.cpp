/*
 * Builds the Russian lines that follow a fault's own text in the error box. The fault's kind picks
 * the first line; its class, found by dynamic_cast, then adds what that class carries, a file's
 * link and in-place notes or a cell's place. Meaning and LinkNote return an empty text when they
 * have nothing to say, and AddLine drops it, so no blank line appears.
 */
#include "ui/commands/FaultExplanation.h"

#include <array>
#include <cstdio>
#include <string>

#include "core/Fault.h"
#include "core/MachineMemory.h"
#include "text/PosixFile.h"
#include "ui/commands/CellPlaceText.h"
#include "ui/commands/CommandToolkit.h"

namespace {

constexpr const char* kSingular =
    "Матрица системы вырождена (или вырождена в пределах точности вычислений): "
    "система не имеет единственного решения.";
constexpr const char* kBeyondRange =
    "Числа выходят за пределы диапазона расширенной точности (по модулю до 1,19E+4932).";
constexpr const char* kUnusableSize =
    "Порядок системы или число столбцов правой части не годятся для вычислений.";

// Bytes in the units a user reads them, one decimal with a comma: "14,9 ГБ".
std::string MemoryText(std::uint64_t bytes) {
  constexpr std::array<const char*, 5> kUnits{"байт", "КБ", "МБ", "ГБ", "ТБ"};
  double amount = static_cast<double>(bytes);
  std::size_t unit = 0;
  // Stops at the last unit however large the amount is. 16000000000 bytes take three divisions,
  // which leave 14.90, written as "14,9 ГБ".
  while (amount >= 1024 && unit + 1 < kUnits.size()) {
    amount /= 1024;
    ++unit;
  }
  char text[64];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", amount, kUnits[unit]);
  std::string result = text;
  // Whole bytes are printed without decimals and so have no point to replace; under a locale that
  // already prints a comma nothing is found either.
  if (const std::size_t point = result.find('.'); point != std::string::npos) result[point] = ',';
  return result;
}

// How far the machine falls short of `neededBytes` (0 when not known).
std::string MemoryShortfall(std::uint64_t neededBytes) {
  const std::string available = MemoryText(AvailableMemoryBytes());
  if (neededBytes == 0) return "Машина может дать ещё " + available + " памяти.";
  return "Для этого нужно " + MemoryText(neededBytes) + " памяти, а машина может дать " +
         available + ".";
}

std::string Meaning(const Fault& fault) {
  switch (fault.Kind()) {
    case FaultKind::kDivisionByZero:
    case FaultKind::kInvalidOperation:
      return kSingular;
    case FaultKind::kOverflow:
      return kBeyondRange;
    case FaultKind::kRangeCheck:
      return kUnusableSize;
    case FaultKind::kOutOfMemory: {
      // A fault of this kind that is no OutOfMemory carries no figure; the 0 makes MemoryShortfall
      // tell only what is available.
      const auto* memory = dynamic_cast<const OutOfMemory*>(&fault);
      return MemoryShortfall(memory ? memory->NeededBytes() : 0);
    }
    // No line from the kind alone: FaultExplanation adds the link and in-place notes from the
    // FileFault itself.
    case FaultKind::kFile:
      break;
  }
  return {};
}

constexpr const char* kInPlaceNote =
    "Файл записывался поверх прежнего и теперь может быть неполным.";

// What a file fault's path was, if it was a symbolic link.
std::string LinkNote(const FileNote& note) {
  switch (note.link) {
    case FileNote::Link::kTo:
      return "Это символическая ссылка на «" + note.target + "».";
    case FileNote::Link::kToMissing:
      return "Это символическая ссылка на «" + note.target + "», а такого файла нет.";
    case FileNote::Link::kLoop:
      return "Это символическая ссылка, но цепочка ссылок замкнута в кольцо или длиннее " +
             std::to_string(FileNote::kMostLinks) + " ссылок.";
    case FileNote::Link::kNone:
      break;
  }
  return {};
}

// Appends `line` on a line of its own, unless it is empty.
void AddLine(std::string& lines, const std::string& line) {
  if (!line.empty()) lines += kBoxLineBreak + line;
}

}  // namespace

std::string FaultExplanation(const Fault& fault) {
  std::string lines;
  AddLine(lines, Meaning(fault));
  if (const auto* file = dynamic_cast<const FileFault*>(&fault)) {
    AddLine(lines, LinkNote(file->Note()));
    if (file->Note().writtenInPlace) AddLine(lines, kInPlaceNote);
  }
  // Tested apart from the kind, so a CellFault of kind kOverflow gives both the range line and the
  // cell's place.
  if (const auto* cell = dynamic_cast<const CellFault*>(&fault)) {
    AddLine(lines, PlaceText(cell->Place()));
  }
  return lines;
}
