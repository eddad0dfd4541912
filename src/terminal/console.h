// The console services everything above the terminal draws and reads with:
// an 80 × 25 cell screen held in memory, a key source and a tone. A backend
// (the real terminal, or a script in tests and --play) presents the cells and
// supplies the keys; nothing above this layer knows which one is in use.
#pragma once

#include <cstdint>
#include <string_view>

namespace talmorix {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// Palette numbers of the 16-colour text screen that the program uses.
constexpr uint8_t kBlue = 1;
constexpr uint8_t kGreen = 2;
constexpr uint8_t kLightGreen = 10;
constexpr uint8_t kYellow = 14;
constexpr uint8_t kBrightWhite = 15;

// A character of the PC code page is stored as its Unicode code point.
struct Cell {
    char32_t character = U' ';
    uint8_t foreground = kYellow;
    uint8_t background = kBlue;
};

inline bool operator==(const Cell& a, const Cell& b) {
    return a.character == b.character && a.foreground == b.foreground && a.background == b.background;
}
inline bool operator!=(const Cell& a, const Cell& b) { return !(a == b); }

// An ordinary key carries its character and a PC scan code; an extended key
// (Alt combination, function or cursor key) has character 0 and is told by
// its scan code alone.
struct Key {
    uint8_t character = 0;
    uint8_t scanCode = 0;
};

// Columns and rows counted from 1, both ends included.
struct Rectangle {
    int left = 1;
    int top = 1;
    int right = kScreenColumns;
    int bottom = kScreenRows;
};

// The screen model: cells, cursor (absolute screen position), current colours
// and the output window that cursor positions and clearing apply to.
struct CellScreen {
    Cell cells[kScreenRows][kScreenColumns];
    int cursorColumn = 1;
    int cursorRow = 1;
    uint8_t foreground = kYellow;
    uint8_t background = kBlue;
    Rectangle window;
};

// What a backend supplies. `present` shows the cells (only what changed);
// `readKey` waits for the next key, presenting first when the console writes
// directly; `tone` sounds the refusal beep. A backend that shows nothing
// (the table engine) sets `keepsCells` false: writing and clearing then only
// move the cursor, which the callers still rely on, and leave the cells alone.
// `copyToClipboard` hands a UTF-8 text to the system clipboard, true when
// it was sent (the terminal may still ignore it); `pastedText` is the text of
// the last paste key read.
struct ConsoleBackend {
    void (*present)(const CellScreen& screen) = nullptr;
    Key (*readKey)() = nullptr;
    void (*tone)() = nullptr;
    bool keepsCells = true;
    bool (*copyToClipboard)(std::string_view text) = nullptr;
    std::string_view (*pastedText)() = nullptr;
};

// The screen every drawing operation writes to.
CellScreen& consoleScreen();

// Installs the backend and the output path: direct writes present once before
// each key is read; the other path presents after every write. Both give the
// same screen.
void consoleInstall(const ConsoleBackend& backend, bool directOutput);

// False while a backend that shows nothing is installed: a text need not be
// put together when only the cursor will move.
bool consoleKeepsCells();

// The whole current window becomes blanks in the current background; cursor
// to the window's top left.
void consoleClearScreen();
// The rectangle (absolute screen positions) becomes blanks in the current
// background; nothing outside it changes; the cursor does not move.
void consoleClearRectangle(const Rectangle& area);
// Confines cursor positions and clearing to `area` (absolute positions).
void consoleSetWindow(const Rectangle& area);
void consoleResetWindow();
// Blanks from the cursor to the right edge of the window, current background.
void consoleClearToEndOfLine();
// Cursor positions are relative to the window's top left, (1, 1).
void consoleSetCursor(int column, int row);
int consoleCursorColumn();
int consoleCursorRow();
void consoleSetForeground(uint8_t colour);
void consoleSetBackground(uint8_t colour);
// Writes PC code page characters at the cursor in the current colours; the
// cursor moves right, and backspace (8) only moves it one column left.
// Nothing is written past the right edge of the window.
void consoleWrite(std::string_view text);
void consoleWriteChar(char c);
// The same for characters given as code points, for what the screen shows
// beyond the code page (the × of a notice); never for a file.
void consoleWrite(std::u32string_view text);
// Presents the screen now (the terminal shows the cells as they stand).
void consolePresent();
Key consoleReadKey();
// While true, keys are read for a free text: characters that a terminal may
// also send for Alt-letters (á … ú) arrive as characters. askText switches it
// on for its answer and off again on every path.
void consoleSetTextEntry(bool on);
bool consoleTextEntry();
// A tone of 1000 Hz for 150 ms where the console can, the bell elsewhere.
void beep();
// Puts a UTF-8 text on the system clipboard; false when the console has none.
bool consoleCopyToClipboard(std::string_view text);
// The UTF-8 text of the paste key (kScanPaste) read last; empty otherwise.
std::string_view consolePastedText();

}  // namespace talmorix
