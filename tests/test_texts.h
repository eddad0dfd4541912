// Texts and values that tests in every layer expect: the messages exactly as
// the calculator writes them, and the edges of the sexagesimal range.
#pragma once

#include <string>

namespace talmorix::test_texts {

// The messages, as the X row shows them from column 4.
inline const std::string kDivisionByZero = " DIVISON by ZERO             Press any key to continue";
inline const std::string kNegativeRoot = " SQUARE ROOT of a NEGATIVE NUMBER        Press any key";
inline const std::string kPrinterNotReady = " PRINTER not ready           Press any key to continue";
inline const std::string kDecimalTooLarge = " DECIMAL NUMBER too LARGE    Press any key to continue";
inline const std::string kArcCosineError = " ILLEGAL ARGUMENT of ARC COSINE          Press any key";
inline const std::string kArcSineError = " ILLEGAL ARGUMENT of ARC SINE            Press any key";
inline const std::string kTangentError = " ILLEGAL ARGUMENT of TANGENT             Press any key";
inline const std::string kArcChordError = " ILLEGAL ARGUMENT of ARC CHORD           Press any key";
inline const std::string kSexagesimalOverflow = " SEXAGESIMAL OVERFLOW        Press any key to continue";
inline const std::string kDecimalOverflow = " DECIMAL OVERFLOW            Press any key to continue";

// The prompt line while no command asks anything.
inline const std::string kIdlePrompt = "Type Q to Quit";

// The largest magnitude, its negative, and one unit of the last place.
inline constexpr const char* kLargest = "59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59";
inline constexpr const char* kNegativeLargest = "-59,59,59,59,59;59,59,59,59,59,59,59,59,59,59,59,59,59,59,59";
inline constexpr const char* kOneUnit = "0;0,0,0,0,0,0,0,0,0,0,0,0,0,0,1";

}  // namespace talmorix::test_texts
