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
  friend void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }
};

class EchoedTextShows : public testing::TestWithParam<EchoCase> {};

TEST_P(EchoedTextShows, TheExpectedText) {
  EXPECT_EQ(EchoedText(GetParam().text), GetParam().echoed);
}

const std::string kEllipsis = "…";

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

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
    {"ByteThatIsNoUtf8IsOneCharacter", Repeated("\xe9", 101), Repeated("\xe9", 100) + kEllipsis},
    {"RunOfContinuationBytesIsCutIntoCharactersOfFourBytes", std::string(1000, '\x80'),
     std::string(400, '\x80') + kEllipsis},
};

INSTANTIATE_TEST_SUITE_P(Table, EchoedTextShows, testing::ValuesIn(kEchoCases), CaseName());

}  // namespace
