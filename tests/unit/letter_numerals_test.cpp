// Letter numerals: Greek and abjad values read to the same numbers as their
// digits, every place written and read back, the variant forms of the
// letters and marks, and the malformed numerals refused with their reasons.
#include "notation/letter_numerals.h"

#include <gtest/gtest.h>

#include <string>

#include "notation/value_reader.h"
#include "notation/value_writer.h"
#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {
namespace {

// Digits, Greek letters and abjad letters all go through the Greek mode here. The numerals
// argument only settles how abjad letters count; left at its default it gives the eastern order,
// as the eastern column of the first test relies on.
ValueReading read(const std::string& text, const NumeralReading& numerals = {}) {
    return readValueText(text, Mode::greek, 1, numerals);
}

// The value as the digits of the Greek mode, or the refusal's reason.
std::string digitsOf(const std::string& text, const NumeralReading& numerals = {}) {
    // A refusal becomes text too, so one comparison per table row covers both outcomes, and an
    // unexpected refusal prints its reason in the failure.
    const ValueReading r = read(text, numerals);
    return r.ok ? writeValueText(r.sexagesimal, Mode::greek) : "refused: " + r.why;
}

NumeralReading maghribi() {
    NumeralReading n;
    n.abjad = AbjadOrder::maghribi;
    return n;
}

// The two abjad orders share most letters but not all: ص is 90 in the eastern order and 60 in the
// Maghribi. So رص د is 260;4 in the Maghribi order, while the eastern one would take it as 290;4
// without refusing it. The rows for 359, 96 and 260 are the ones that tell the orders apart.
TEST(LetterNumerals, GreekAndAbjadReadToTheirDigits) {
    struct Case {
        const char* digits;
        const char* greek;
        const char* eastern;
        const char* maghribi;
    };
    const Case cases[] = {
        {"31;25", "λα κε", "لا كه", "لا كه"},
        {"359;59,59", "τνθ νθ νθ", "شنط نط نط", "سنط نط نط"},
        {"0;0,7", "ō ō ζ", "٠ ٠ ز", "٠ ٠ ز"},
        {"-6;36,54", "-ϛ λϛ νδ", "-و لو ند", "-و لو ند"},
        {"96;20,1", "ϙϛ κ α", "صو ك ا", "ضو ك ا"},
        {"260;4", "σξ δ", "رس د", "رص د"},
        {"0", "ō", "٠", "٠"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        // The number comes from the digits, not from the letters, so the writer checks below do
        // not lean on the letter reader.
        const ValueReading digits = read(c.digits);
        ASSERT_TRUE(digits.ok) << digits.why;
        const SexagesimalNumber& x = digits.sexagesimal;
        EXPECT_EQ(digitsOf(c.greek), c.digits);
        EXPECT_EQ(digitsOf(c.eastern), c.digits);
        EXPECT_EQ(digitsOf(c.maghribi, maghribi()), c.digits);
        EXPECT_EQ(writeLetterText(x, Numerals::greek, AbjadOrder::eastern), c.greek);
        EXPECT_EQ(writeLetterText(x, Numerals::abjad, AbjadOrder::eastern), c.eastern);
        EXPECT_EQ(writeLetterText(x, Numerals::abjad, AbjadOrder::maghribi), c.maghribi);
    }
}

// Every integer place 0-359 and every fraction place 0-59, in each numeral
// system, written and read back to the same place.
TEST(LetterNumerals, EveryPlaceWrittenAndReadBack) {
    // The order has no effect for Greek, whose numerals are written without it; it is filled in
    // only to complete the pair.
    struct System {
        Numerals numerals;
        AbjadOrder order;
    };
    for (const System s : {System{Numerals::greek, AbjadOrder::eastern}, System{Numerals::abjad, AbjadOrder::eastern},
                           System{Numerals::abjad, AbjadOrder::maghribi}}) {
        NumeralReading reading;
        reading.abjad = s.order;
        const auto numeral = [&](int v) {
            return s.numerals == Numerals::greek ? greekNumeral(v) : abjadNumeral(v, s.order);
        };
        // An integer place stands alone in the text and runs to 359, the largest the reader takes.
        for (int integer = 0; integer < 360; ++integer) {
            const LetterReading r = readLetterNumerals(numeral(integer), reading);
            ASSERT_TRUE(r.ok) << integer << ": " << r.why;
            EXPECT_EQ(r.integer, integer);
        }
        for (int place = 0; place < 60; ++place) {
            // The place under test goes second after the integer, behind a written zero: 7 gives
            // "α ō ζ", that is 1;0,7. Fraction places are indexed by their number, hence
            // fraction[2]. The count must stay 2 even when the last place is zero.
            const LetterReading r = readLetterNumerals(numeral(1) + " " + numeral(0) + " " + numeral(place), reading);
            ASSERT_TRUE(r.ok) << place << ": " << r.why;
            EXPECT_EQ(r.fraction[2], place);
            EXPECT_EQ(r.places, 2);
        }
    }
}

// Two rows expect a refusal on purpose: koppa is worth 90, too much for a fraction place, but the
// number in the reason shows that the variant form was recognised. The same ϟα is accepted as 91
// when it is the integer place.
TEST(LetterNumerals, VariantFormsOfLettersAndMarks) {
    const struct {
        const char* text;
        const char* digits;
    } forms[] = {
        {"λαʹ κεʹ", "31;25"},
        {"λαʹ κε'", "31;25"},
        {"λ\u0305α\u0305 κ\u0304ε\u0304", "31;25"},
        {"‾λα κε¯", "31;25"},
        {"ΛΑ ΚΕ", "31;25"},
        {"ς ϛ", "200;6"},
        {"ϲϝ ϙ", "refused: a place of 60 or more: ϙ (90)"},
        {"Ϲϝ ϟα", "refused: a place of 60 or more: ϟα (91)"},
        {"ϟα", "91"},
        {"ϹϚ", "206"},
        // The zero signs: ō Ō, o or O with an overline, 𐆊; the Arabic zeros ٠ ۰.
        {"α ō Ō o\u0304 O\u0305 \U0001018A ζ", "1;0,0,0,0,0,7"},
        {"ا ٠ ۰ ز", "1;0,0,7"},
        // A half ends the last place: 30 of the next.
        {"λα∠′", "31;30"},
        {"λα κε𐅵", "31;25,30"},
        {"∠ʹ", "0;30"},
        // Abjad variants: alif with hamza, Persian ya and kaf, final undotted ya,
        // the Maghribi fa and qaf, direction marks and tatweel.
        {"\u200Fأ إ", "1;1"},
        {"ی ک", "10;20"},
        {"ى", "10"},
        {"ڧڢ", "180"},
        {"لـا", "31"},
    };
    for (const auto& f : forms) EXPECT_EQ(digitsOf(f.text), f.digits) << f.text;
}

// Letters must fall from hundreds to tens to units, with at most one of each. For κλ (20, then 30)
// the reason is the doubled tens, not the order. The reason quotes only the offending place, so
// "λα ακ" names ακ alone.
TEST(LetterNumerals, MalformedNumeralsRefusedWithTheirReason) {
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"αλ", "letters out of order in αλ (the largest goes first)"},
        {"λα ακ", "letters out of order in ακ (the largest goes first)"},
        {"κλ", "two letters of the tens in κλ"},
        {"ρσ", "two letters of the hundreds in ρσ"},
        {"λα ξ", "a place of 60 or more: ξ (60)"},
        {"τξ", "an integer place of 360 or more: τξ (360)"},
        {"ϡ", "an integer place of 360 or more: ϡ (900)"},
        {"غ", "an integer place of 360 or more: غ (1000)"},
        {"ا س", "a place of 60 or more: س (60)"},
        {"اي", "letters out of order in اي (the largest goes first)"},
        {"λōα", "a zero sign among the letters of λōα"},
        {"λα∠ κε", "a half on a place other than the last"},
        {"∠α", "a half before the letters of ∠α"},
        {"λα 5", "digits among letter numerals"},
        {"ا ٥", "digits among letter numerals"},
        {"ا،", "a character that is not part of a letter numeral"},
        {"λα لا", "Greek and abjad letters in one number"},
        {"λα ʹ", "a place without a numeral: ʹ"},
        {"λα;κε", "a character that is not part of a letter numeral"},
        {"ة", "an Arabic letter that is not an abjad numeral"},
    };
    for (const auto& c : cases) EXPECT_EQ(digitsOf(c.text), std::string("refused: ") + c.why) << c.text;
    // In the Maghribi order ش is the thousand and ص sixty.
    EXPECT_EQ(digitsOf("ش", maghribi()), "refused: an integer place of 360 or more: ش (1000)");
    // In the eastern order ص would be refused here as well, but as 90; only the number in the
    // reason proves which order was used.
    EXPECT_EQ(digitsOf("ا ص", maghribi()), "refused: a place of 60 or more: ص (60)");
}

TEST(LetterNumerals, UndottedShapesNeedANamedReading) {
    EXPECT_EQ(digitsOf("ٮ"), "refused: an undotted ٮ, which may be ب, ت or ث: name its reading with --abjad-undotted");
    // The text has ڡ but the reason shows ٯ: both stand for the one undotted shape of ف and ق, so
    // a reading named for it serves either.
    EXPECT_EQ(digitsOf("ا ڡ"), "refused: an undotted ٯ, which may be ف or ق: name its reading with --abjad-undotted");
    NumeralReading named;
    std::string why;
    ASSERT_TRUE(readUndottedReadings("ب ق", named, why)) << why;
    EXPECT_EQ(digitsOf("ٯٮ", named), "102");
    // The same object is filled again, and the new readings replace the old: ڡ now counts as ف,
    // 80, where ق would have made it 100. ٮ becomes ث, 500, which is past the integer limit.
    ASSERT_TRUE(readUndottedReadings("ث,ف", named, why)) << why;
    EXPECT_EQ(digitsOf("ڡ", named), "80");
    EXPECT_EQ(digitsOf("ٮ", named), "refused: an integer place of 360 or more: ٮ (500)");
    // ب and ت are both readings of ٮ, so naming the two together leaves it undecided. A letter
    // without an ambiguous shape, such as ج, and an empty list are refused too.
    EXPECT_FALSE(readUndottedReadings("ب ت", named, why));
    EXPECT_EQ(why, "two readings of one undotted shape");
    EXPECT_FALSE(readUndottedReadings("ج", named, why));
    EXPECT_FALSE(readUndottedReadings("", named, why));
}

// An empty result means the text cannot be put in letters: an integer past 359, a decimal
// fraction, an error message, a semicolon with no place after it, or digits asked for.
TEST(LetterNumerals, WriterKeepsDigitsWhereLettersCannotWrite) {
    EXPECT_EQ(inLetterNumerals("360;1", Numerals::greek, AbjadOrder::eastern), std::nullopt);
    EXPECT_EQ(inLetterNumerals("23;26,21.448", Numerals::greek, AbjadOrder::eastern), std::nullopt);
    EXPECT_EQ(inLetterNumerals("error: overflow", Numerals::abjad, AbjadOrder::eastern), std::nullopt);
    EXPECT_EQ(inLetterNumerals("1;", Numerals::greek, AbjadOrder::eastern), std::nullopt);
    EXPECT_EQ(inLetterNumerals("12;0,5", Numerals::digits, AbjadOrder::eastern), std::nullopt);
    EXPECT_EQ(*inLetterNumerals("-12;0,5", Numerals::greek, AbjadOrder::eastern), "-ιβ ō ε");
    const ValueReading big = read("400;30");
    ASSERT_TRUE(big.ok);
    // Unlike inLetterNumerals, which returns nothing for such a value, writeLetterText falls back
    // to the digits.
    EXPECT_EQ(writeLetterText(big.sexagesimal, Numerals::greek, AbjadOrder::eastern), "400;30");
}

}  // namespace
}  // namespace talmorix
