/*
 * Checks how text is made fit to show: controls, bidirectional controls and bytes that are not
 * valid UTF-8 must come out as visible escapes, and an echo longer than 100 characters must be
 * cut. One table of inputs and expected texts serves both functions under test. EchoedText is
 * compared with each row, and EscapedText with the rows whose expected text carries no cut mark,
 * so a new row that is not cut tests both.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/CaseName.h"
#include "text/EchoedText.h"

namespace {

struct EchoCase {
  const char* name;
  std::string text;
  std::string echoed;
  // GoogleTest finds this through the argument's type and prints the name for a failing row, not
  // the raw bytes of the struct, which may hold terminal escapes.
  friend void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }
};

class EchoedTextShows : public testing::TestWithParam<EchoCase> {};

TEST_P(EchoedTextShows, TheExpectedText) {
  EXPECT_EQ(EchoedText(GetParam().text), GetParam().echoed);
}

// Must stay above the table: both are built at run time in order of definition, and the rows
// append this mark.
const std::string kEllipsis = "…";

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// The row with a NUL passes its length, 4, because a string made from the bare literal would end
// at the first byte. Some literals are split because a hex escape takes in every hex digit that
// follows: "\x80b" would be read as one escape, while "\x80" "b" is a byte and a letter.
const EchoCase kEchoCases[] = {
    {"EmptyTextStaysEmpty", "", ""},
    {"PlainTextStaysAsItIs", "1,5 abc", "1,5 abc"},
    {"TabIsEscaped", "1\t2", "1\\x092"},
    {"EscapeSequenceCannotReachATerminal", "x\x1b[2J\x1b]0;title\x07",
     "x\\x1B[2J\\x1B]0;title\\x07"},
    {"DeleteIsEscaped", "a\x7f", "a\\x7F"},
    {"NulAndLineBreaksAreEscaped", std::string("\0\r\n\x1f", 4), "\\x00\\x0D\\x0A\\x1F"},
    {"HundredCharactersAreShownWhole", std::string(100, 'x'), std::string(100, 'x')},
    {"LongerTextIsCutAfterAHundredCharacters", std::string(101, 'x'),
     std::string(100, 'x') + kEllipsis},
    {"CyrillicLettersCountAsOneCharacterEach", Repeated("ж", 150), Repeated("ж", 100) + kEllipsis},
    {"EscapedCharacterCountsAsOne", Repeated("\x1b", 101), Repeated("\\x1B", 100) + kEllipsis},
    {"ByteThatIsNoUtf8IsEscapedAndCountsAsOne", Repeated("\xe9", 101),
     Repeated("\\xE9", 100) + kEllipsis},
    {"RunOfContinuationBytesIsEscapedByteByByte", std::string(1000, '\x80'),
     Repeated("\\x80", 100) + kEllipsis},
    {"EscapedCodePointCountsAsOne", Repeated("\u202E", 101), Repeated("\\u202E", 100) + kEllipsis},
    // A terminal takes C1 controls for escapes, in UTF-8 as well as raw.
    {"C1ControlsInUtf8AreEscapedPerCodePoint",
     "a\xC2\x80"
     "b\xC2\x85"
     "c\xC2\x9B[2J\xC2\x9F",
     "a\\u0080b\\u0085c\\u009B[2J\\u009F"},
    {"RawC1BytesAreEscapedPerByte", "\x9B[2J\x85\x9F", "\\x9B[2J\\x85\\x9F"},
    {"NoBreakSpaceAfterTheC1RangeStays",
     "1\xC2\xA0"
     "5",
     "1\xC2\xA0"
     "5"},
    // These turn the letters of the message round.
    {"BidirectionalOverridesAndIsolatesAreEscapedPerCodePoint",
     "\u202A\u202B\u202C\u202D\u202E|\u2066\u2067\u2068\u2069",
     "\\u202A\\u202B\\u202C\\u202D\\u202E|\\u2066\\u2067\\u2068\\u2069"},
    {"NeighboursOfTheBidirectionalControlsStay", "\u2029\u202F\u2065\u206A",
     "\u2029\u202F\u2065\u206A"},
    {"ValidSequencesOfEveryLengthStay", "aж€😀", "aж€😀"},
    {"OverlongFormIsEscapedPerByte", "\xC0\xAF\xE0\x80\xAF\xF0\x80\x80\xAF",
     "\\xC0\\xAF\\xE0\\x80\\xAF\\xF0\\x80\\x80\\xAF"},
    {"SurrogateIsEscapedPerByte", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    {"BeyondTheLastCodePointIsEscapedPerByte", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"CutSequenceIsEscapedAndWhatFollowsStays", "\xE2\x80x\xF0\x9F\x98",
     "\\xE2\\x80x\\xF0\\x9F\\x98"},
    {"BytesNoSequenceStartsWithAreEscaped", "\xF5\xFF\xC1", "\\xF5\\xFF\\xC1"},
};

INSTANTIATE_TEST_SUITE_P(Table, EchoedTextShows, testing::ValuesIn(kEchoCases), CaseName());

// A path is escaped as a cell text is, but never cut: its end names the file.
TEST(EscapedText, EscapesAsTheEchoDoesButKeepsTheWholeText) {
  // 200 times 6 characters is 1200, far beyond the 100 at which an echo is cut.
  const std::string folders = Repeated("/папка", 200);
  EXPECT_EQ(EscapedText(folders + "/\x1b]0;x\x07\u202Etxt.exe"),
            folders + "/\\x1B]0;x\\x07\\u202Etxt.exe");
  for (const EchoCase& c : kEchoCases) {
    // Rows that end in the mark expect a cut, which EscapedText does not make.
    if (!c.echoed.ends_with(kEllipsis)) {
      EXPECT_EQ(EscapedText(c.text), c.echoed) << c.name;
    }
  }
}

}  // namespace
