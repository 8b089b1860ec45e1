#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Progress.h"
#include "core/Unit2.h"
#include "text/DataText.h"
#include "text/GridCellPlace.h"
#include "text/TextGrid.h"

// What the conversion reads: the texts of the order, column-count and digits
// fields, and the two grids.
struct ConversionSource {
  std::string_view orderText;
  std::string_view rhsCountText;
  std::string_view digitsText;
  const TextGrid& coefficients;
  const TextGrid& rightSides;
};

// Why a conversion refused, which the window words.
enum class ConversionRefusal {
  kNone,
  kInvalidDigits,  // the digits field holds no integer
  kInvalidNumber,  // a cell holds no number
};

struct ConversionResult {
  ConversionRefusal refusal = ConversionRefusal::kNone;
  std::optional<GridCellPlace> stoppedAt;  // the invalid cell, if a cell was
  std::string echoedText;                  // its text, as EchoedText shows it

  bool Ok() const { return refusal == ConversionRefusal::kNone; }
};

// The one place where the typed cell texts become numbers. For rows
// i = 1 .. n it parses coefficient cells (j, i), j = 1 .. n, then right side
// cells (j, i), j = 1 .. m, into state.Augmented, and builds the data text:
// the header "<order text>  <column-count text>" (a size text that does not
// parse is replaced by the size in force, so the file always reads back),
// then each row's DataRowLine with d decimals.
// Sets state.FileDigits from the digits field when that is valid. The caller
// has run AllocArrays (arrays too short for n and m raise "Range check
// error"), unless the grids leave out a cell it reads (GridsStoreEveryCell):
// the conversion is then sure to stop at that cell or before, stores no
// value, and neither needs nor touches the arrays.
//
// Rows are converted on several threads at once (reading only data cells of
// the grids), yet it ends as one pass in row order would: at the first
// invalid cell in row order it returns kInvalidNumber with the cell and its
// EchoedText, and a Fault of the first failing cell (a value too large for
// Extended) is raised as a CellFault; either way the buffer then holds the
// header and the complete rows before the failing one, and Augmented, when
// the conversion stores values, the values before the failing cell. Values
// after it may have been written too: the commands end on a failure. An
// invalid digits field returns kInvalidDigits before anything is converted.
// Progress counts rows; a cancel raises Cancelled.
ConversionResult GridsToText(const ConversionSource& source, ProblemState& state, DataText& buffer,
                             Progress& progress = NoProgress());

// Whether the grids store a text for every data cell GridsToText reads:
// coefficient cells (j, i) for i, j = 1 .. n and right-side cells (j, i) for
// j = 1 .. m, where an order or column count below 0 counts as 0. A cell not
// stored reads as "", which is no number, so a conversion is then sure to
// stop; a stored text may still be empty or no number, but the grids then
// hold at least a text for each element of the arrays. One step a row.
bool GridsStoreEveryCell(const ConversionSource& source, std::int32_t order, std::int32_t rhsCount);

// The elements of Augmented that are not zero but that the data text writes
// as zero with `digits` decimals (FormatFixed rounds them to 0.00...): how
// many, and the cell of the first in row order. None for digits < 0, whose
// exponent form keeps every value. Reads rows 1 .. n of an Augmented that a
// conversion has filled.
struct ZeroedValues {
  std::uint64_t count = 0;
  std::optional<GridCellPlace> first;
};
ZeroedValues ValuesWrittenAsZero(const ProblemState& state, std::int32_t digits);
