// A user typing commands at an xterm: Alt keys, ESC, cursor keys, Backspace,
// Enter and Ctrl-@ reach the calculator as the PC keys they stand for.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "calculator_session.h"

namespace talmorix::e2e {
namespace {

TEST_F(Calculator, AltKeysArriveAsEscapePrefixAndAsEightBitMeta) {
    const std::string question = "Chinese, Greek, Sexagesimal, Zodiacal or Decimal mode?";
    type(session, "\x1bm");  // Alt-M as xterm and the Linux console send it
    ASSERT_TRUE(waitForText(session, 1, 25, question)) << rowText(session, 25);
    type(session, "s");
    EXPECT_TRUE(waitForText(session, 1, 1, "Sexagesimal mode")) << rowText(session, 1);
    EXPECT_TRUE(waitForText(session, 1, 25, kIdlePrompt));

    type(session, "\xc3\xad");  // Alt-M from an xterm in 8-bit meta mode (U+00ED)
    ASSERT_TRUE(waitForText(session, 1, 25, question)) << rowText(session, 25);
    type(session, "G");
    EXPECT_TRUE(waitForText(session, 1, 1, "Greek mode      ")) << rowText(session, 1);

    // Alt-A is no command. Taken for the letter, it would leave A echoed and
    // waiting for its next key, and the F1 after it would be ignored.
    for (const char* altA : {"\x1b" "a", "\xc3\xa1"}) {
        type(session, std::string(altA) + "\x1bOP");
        EXPECT_TRUE(waitUntil(session, [&] { return cellsText(session, kMenuTitleRow, kMenuColumn, 69) != "MAIN MENU"; }))
            << screenText(session);
        EXPECT_EQ(cellsText(session, 2, 1, 3), "   ");
        type(session, "\x1bOQ");  // F2: back to the main menu
        ASSERT_TRUE(menuTitleIs("MAIN MENU"));
    }
}

TEST_F(Calculator, AltSAndAltTScrollTheMemoryWindow) {
    const auto fieldsShown = [&](const char* first, const char* second, const char* third) {
        return waitUntil(session, [&] {
            return cellsText(session, 17, 1, 1) == first && cellsText(session, 19, 1, 1) == second &&
                   cellsText(session, 21, 1, 1) == third;
        });
    };
    type(session, "\x1bs");  // Alt-S, ESC-prefixed
    EXPECT_TRUE(fieldsShown("3", "4", "5")) << screenText(session);
    type(session, "\xc3\xb4");  // Alt-T in 8-bit meta (U+00F4)
    EXPECT_TRUE(fieldsShown("0", "1", "2")) << screenText(session);
}

TEST_F(Calculator, EscapeAloneIsRecognisedPromptly) {
    type(session, "\x1bm");
    ASSERT_TRUE(waitForText(session, 1, 25, "Chinese, Greek"));
    const auto pressed = std::chrono::steady_clock::now();
    type(session, "\x1b");
    ASSERT_TRUE(waitForText(session, 1, 25, padded(kIdlePrompt, 59)));
    const auto took = std::chrono::steady_clock::now() - pressed;
    EXPECT_LT(took, std::chrono::milliseconds(300)) << "ESC took "
                                                    << std::chrono::duration_cast<Milliseconds>(took).count() << " ms";
    EXPECT_TRUE(waitForText(session, 1, 1, "Greek mode")) << "ESC abandoned the question without a change";
}

// X and Y as the window shows them, without the blanks around.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Esc then U is undo (Alt-U) when U follows within the window, typed by a
// person or sent by the terminal in one write; later it is U, roll up. On a
// cleared stack after 5 Enter 3 -, undo shows X 3, Y 5 and roll up X 0, T 2.
class EscapePrefix : public Calculator {
  protected:
    // X and the register of another row (Y by default).
    bool xAndYAre(const std::string& x, const std::string& y, int row = 8) {
        return waitUntil(session, [&] { return trimmed(rowInterior(6)) == x && trimmed(rowInterior(row)) == y; });
    }
    void subtract() {
        type(session, "\x1bzs");  // Alt-Z S: a cleared stack
        ASSERT_TRUE(xAndYAre("0", "0")) << screenText(session);
        type(session, "5\r3-");
        ASSERT_TRUE(xAndYAre("2", "0")) << screenText(session);
    }
    void escapeThenU(int pauseMilliseconds) {
        type(session, "\x1b");
        std::this_thread::sleep_for(Milliseconds(pauseMilliseconds));
        type(session, "U");
    }
};

TEST_F(EscapePrefix, ALetterWithinTheWindowIsItsAltKey) {
    subtract();
    escapeThenU(200);
    EXPECT_TRUE(xAndYAre("3", "5")) << "Esc, 200 ms, U did not undo\n" << screenText(session);

    subtract();
    type(session, "\x1bU");
    EXPECT_TRUE(xAndYAre("3", "5")) << "ESC U in one write did not undo\n" << screenText(session);

    subtract();
    escapeThenU(800);
    EXPECT_TRUE(xAndYAre("0", "2", 12)) << "Esc, 800 ms, U was not roll up\n" << screenText(session);
}

// ESCDELAY sets the window; at 0 Esc is never a prefix, yet the terminal's
// ESC U in one write is still Alt-U.
class NoEscapeWindow : public EscapePrefix {
  protected:
    void SetUp() override {
        SessionOptions options;
        options.environment = {{"ESCDELAY", "0"}};
        startSession(session, options);
        ASSERT_TRUE(waitUntil(session, [&] { return firstScreenComplete(); })) << screenText(session);
    }
};

TEST_F(NoEscapeWindow, EscapeThenALetterIsTheLetter) {
    subtract();
    escapeThenU(100);
    EXPECT_TRUE(xAndYAre("0", "2", 12)) << "Esc, 100 ms, U was not roll up\n" << screenText(session);

    subtract();
    type(session, "\x1bU");
    EXPECT_TRUE(xAndYAre("3", "5")) << "ESC U in one write did not undo\n" << screenText(session);
}

TEST_F(Calculator, CursorKeysRollTheStackInBothKeypadModes) {
    type(session, "1\r2\r");
    ASSERT_TRUE(waitUntil(session, [&] { return rowInterior(6) != rowInterior(8) && rowInterior(8) != rowInterior(10); }))
        << screenText(session);
    const std::string two = rowInterior(6);
    const std::string one = rowInterior(8);
    type(session, "\x1b[B");  // cursor down: roll down, the old X goes to Y
    EXPECT_TRUE(waitUntil(session, [&] { return rowInterior(8) == two && rowInterior(10) == one; })) << screenText(session);
    type(session, "\x1bOA");  // cursor up in application mode: roll up, back again
    EXPECT_TRUE(waitUntil(session, [&] { return rowInterior(6) == two && rowInterior(8) == one; })) << screenText(session);
    type(session, "\x1b[A");  // cursor up in normal mode: the old Y comes to X
    EXPECT_TRUE(waitUntil(session, [&] { return rowInterior(6) == one; })) << screenText(session);
}

TEST_F(Calculator, BackspaceEnterAndCtrlAtAsTerminalsSendThem) {
    type(session, "15\r");
    ASSERT_TRUE(waitUntil(session, [&] { return rowInterior(6).find("15") != std::string::npos; })) << screenText(session);
    const std::string fifteen = rowInterior(6);

    type(session, "12\x7f" "5\n");  // DEL erases the 2; LF ends the entry like CR
    EXPECT_TRUE(waitUntil(session, [&] { return rowInterior(6) == fifteen && rowInterior(8) == fifteen; }))
        << screenText(session);

    type(session, std::string("7") + '\0');  // Ctrl-@ ends an entry and is no command
    EXPECT_TRUE(waitUntil(session, [&] { return rowInterior(6).find('7') != std::string::npos && rowInterior(8) == fifteen; }))
        << screenText(session);
}

TEST_F(Calculator, ARefusedKeyRingsTheBell) {
    ASSERT_EQ(session.bells, 0);
    type(session, "1Q");  // Q cannot continue or end a number
    EXPECT_TRUE(waitUntil(session, [&] { return session.bells == 1; })) << session.bells << " bells";
    type(session, "\x1b");
    EXPECT_TRUE(waitForText(session, 1, 25, kIdlePrompt));
    EXPECT_EQ(session.bells, 1);
}

TEST_F(Calculator, AccentedLettersAreTextInADescription) {
    type(session, "\x1b" "d4");  // Alt-D, field 4
    ASSERT_TRUE(waitForText(session, 1, 25, ": ")) << rowText(session, 25);
    // é, á and ú would be the 8-bit-meta Alt-I, Alt-A and Alt-Z outside a text.
    type(session, "Sol\xc3\xa9 \xc3\xa1\xc3\xba 30\xc2\xb0 \xcf\x80\r");
    EXPECT_TRUE(waitUntil(session, [&] { return screenText(session).find("Solé áú 30° π") != std::string::npos; }))
        << screenText(session);
}

}  // namespace
}  // namespace talmorix::e2e
