/*
 * Holds the one screen, backend and output mode that the console calls share, at file level and
 * without locking. Drawing changes the cells and the cursor; the cells reach the backend after a
 * write or clear on the indirect path, or just before a key is read on the direct one. Coordinates
 * from callers are relative to the window, while the stored cursor is absolute. A backend that
 * lacks a function is allowed for, so keys, tone and clipboard have fallbacks.
 */
#include "terminal/console.h"

#include <algorithm>

#include "terminal/code_page.h"

namespace talmorix {

namespace {

constexpr char kBackspace = 8;

CellScreen screen;
ConsoleBackend installed;
bool directWrites = true;
bool textEntry = false;

void presentIfIndirect() {
    if (!directWrites && installed.present) installed.present(screen);
}

// One character at the cursor, which moves right; nothing past the window.
void writeCodePoint(char32_t c) {
    // The cursor may rest one column past the window's right edge, the mark of a full line;
    // further characters are then dropped.
    if (screen.cursorColumn > screen.window.right) return;
    if (installed.keepsCells)
        screen.cells[screen.cursorRow - 1][screen.cursorColumn - 1] = Cell{c, screen.foreground, screen.background};
    ++screen.cursorColumn;
}

void blank(int column, int row) {
    screen.cells[row - 1][column - 1] = Cell{U' ', screen.foreground, screen.background};
}

}  // namespace

CellScreen& consoleScreen() { return screen; }

bool consoleKeepsCells() { return installed.keepsCells; }

void consoleInstall(const ConsoleBackend& backend, bool directOutput) {
    installed = backend;
    directWrites = directOutput;
}

void consoleClearScreen() {
    consoleClearRectangle(screen.window);
    screen.cursorColumn = screen.window.left;
    screen.cursorRow = screen.window.top;
}

void consoleClearRectangle(const Rectangle& area) {
    if (!installed.keepsCells) return;
    // Clipping to the screen keeps the indexes inside the cell array when the rectangle reaches
    // beyond it.
    for (int row = std::max(area.top, 1); row <= std::min(area.bottom, kScreenRows); ++row)
        for (int column = std::max(area.left, 1); column <= std::min(area.right, kScreenColumns); ++column)
            blank(column, row);
    presentIfIndirect();
}

void consoleSetWindow(const Rectangle& area) {
    // Writing and clearing to the end of the line index the cells from this window without
    // clipping to the screen, so it must lie within the 80 × 25 cells.
    screen.window = area;
    screen.cursorColumn = area.left;
    screen.cursorRow = area.top;
}

void consoleResetWindow() { consoleSetWindow(Rectangle{}); }

void consoleClearToEndOfLine() {
    if (!installed.keepsCells) return;
    for (int column = screen.cursorColumn; column <= screen.window.right; ++column)
        blank(column, screen.cursorRow);
    presentIfIndirect();
}

void consoleSetCursor(int column, int row) {
    const Rectangle& w = screen.window;
    // In a window from column 10 to 20, column 3 becomes 12 and column 50 stops at 20.
    screen.cursorColumn = std::clamp(w.left + column - 1, w.left, w.right);
    screen.cursorRow = std::clamp(w.top + row - 1, w.top, w.bottom);
}

int consoleCursorColumn() { return screen.cursorColumn - screen.window.left + 1; }
int consoleCursorRow() { return screen.cursorRow - screen.window.top + 1; }

void consoleSetForeground(uint8_t colour) { screen.foreground = colour; }
void consoleSetBackground(uint8_t colour) { screen.background = colour; }

void consoleWriteChar(char c) {
    if (c == kBackspace) {
        if (screen.cursorColumn > screen.window.left) --screen.cursorColumn;
        return;
    }
    writeCodePoint(cp437ToUnicode(static_cast<uint8_t>(c)));
}

void consoleWrite(std::string_view text) {
    // Backspace is left to the loop below, since with one in the text the length no longer tells
    // where the cursor ends.
    if (!installed.keepsCells && text.find(kBackspace) == std::string_view::npos) {
        // Only the cursor moves: as far as the text reaches, up to just past the window's edge.
        const int end = screen.cursorColumn + static_cast<int>(text.size());
        // From column 78 with the edge at 80, ten characters give 88, held to 81 as the loop would
        // leave it.
        if (screen.cursorColumn <= screen.window.right) screen.cursorColumn = std::min(end, screen.window.right + 1);
        return;
    }
    for (char c : text) consoleWriteChar(c);
    presentIfIndirect();
}

void consoleWrite(std::u32string_view text) {
    for (char32_t c : text) writeCodePoint(c);
    presentIfIndirect();
}

void consolePresent() {
    if (installed.present) installed.present(screen);
}

Key consoleReadKey() {
    if (directWrites) consolePresent();
    // Without a key source the answer is Escape at once, so a caller does not wait for input that
    // cannot come.
    return installed.readKey ? installed.readKey() : Key{27, 1};
}

void consoleSetTextEntry(bool on) { textEntry = on; }
bool consoleTextEntry() { return textEntry; }

void beep() {
    if (installed.tone) installed.tone();
}

bool consoleCopyToClipboard(std::string_view text) {
    return installed.copyToClipboard && installed.copyToClipboard(text);
}

std::string_view consolePastedText() { return installed.pastedText ? installed.pastedText() : std::string_view{}; }

}  // namespace talmorix
