// Standard servo values from the bytes of STARTUP.XML and STARTUP.BIN.
#include "formats/setup_file.h"

#include <gmock/gmock.h>

#include "fakes/setup_file_pieces.h"

namespace kz::testing {
namespace {

// Every field starts as "0000" and only four are set. The expected values show that four
// lower-case hex digits are read as a signed 16-bit number: "05dc" gives 1500, "fa24" gives -1500,
// "fc18" gives -1000, and "7fff" gives 32767, the largest accepted.
TEST(StandardValuesText, HexadecimalDigitsAreSignedSixteenBits) {
  std::array<std::string, kServoCount> digits;
  digits.fill("0000");
  digits[0] = "05dc";
  digits[1] = "fa24";
  digits[2] = "fc18";
  digits[19] = "7fff";
  const auto values = ParseStandardValuesText(SetupText(digits));
  ASSERT_TRUE(values);
  EXPECT_EQ((*values)[0], 1500);
  EXPECT_EQ((*values)[1], -1500);
  EXPECT_EQ((*values)[2], -1000);
  EXPECT_EQ((*values)[19], 32767);
}

TEST(StandardValuesText, MalformedValuesAreRefused) {
  EXPECT_FALSE(ParseStandardValuesText(SetupText("05DC"))) << "upper-case digits";
  EXPECT_FALSE(ParseStandardValuesText(SetupText("05d "))) << "three digits";
  std::string noPrefix = SetupText("05dc");
  // Overwrites the character just after the offset of the eighth field, index 7 of kTextOffsets,
  // so that field no longer starts as the parser requires.
  noPrefix[kTextOffsets[7] + 1] = 'X';
  EXPECT_FALSE(ParseStandardValuesText(noPrefix));
  const std::string whole = SetupText("05dc");
  EXPECT_TRUE(ParseStandardValuesText(whole));
  // The whole text parses, so a text cut to 7719 characters is refused only because it ends before
  // the last value is complete.
  EXPECT_FALSE(ParseStandardValuesText(whole.substr(0, 7719))) << "too short for the last value";
}

TEST(StandardValuesBinary, LittleEndianAtSeventyByteSteps) {
  const auto values = ParseStandardValuesBinary(SetupImage(Ramp()));
  ASSERT_TRUE(values);
  EXPECT_EQ(*values, Ramp());
  // A parsed image gives back exactly the Ramp() values written into it. The same image cut to
  // 1607 bytes is refused.
  EXPECT_FALSE(ParseStandardValuesBinary(SetupImage(Ramp()).substr(0, 1607)));
}

}  // namespace
}  // namespace kz::testing
