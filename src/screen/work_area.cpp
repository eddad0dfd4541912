/*
 * Draws the stack and memory windows from the calculator state in one of two table-driven layouts.
 * drawWindows clears the area, paints frames and labels, then fills them through drawStackWindow
 * and drawMemoryWindow, which can also run alone because they leave the frames untouched.
 * revealMemoryField changes memoryTop without drawing, so drawMemoryWindow has to follow before
 * the move shows.
 */
#include "screen/work_area.h"

#include "notation/format_decimal.h"
#include "notation/format_sexagesimal.h"
#include "terminal/console.h"
#include "screen/status_rows.h"
#include "state/calculator_state.h"

namespace talmorix {

namespace {

// A frame line: three leading characters, 55 of the fill, one closing, all
// PC code page box-drawing bytes.
struct FrameLine {
    int row;
    const char* head;
    char fill;
    char tail;
};

constexpr char kDoubleHorizontal = '\xCD';
constexpr char kSingleHorizontal = '\xC4';
constexpr char kDoubleVertical = '\xBA';
constexpr char kSingleVertical = '\xB3';

constexpr const char* kStackTop = "  \xC9";
constexpr const char* kStackMiddle = "  \xCC";
constexpr const char* kStackBottom = "  \xC8";
constexpr const char* kMemoryTop = "  \xDA";
constexpr const char* kMemoryMiddle = "  \xC3";
constexpr const char* kMemoryField = "  \xB3";
constexpr const char* kMemoryBottom = "  \xC0";

constexpr FrameLine kFullStackLines[] = {
    {5, kStackTop, kDoubleHorizontal, '\xBB'},      {6, "X \xBA", ' ', kDoubleVertical},
    {7, kStackMiddle, kDoubleHorizontal, '\xB9'},   {8, "Y \xBA", ' ', kDoubleVertical},
    {9, kStackMiddle, kDoubleHorizontal, '\xB9'},   {10, "Z \xBA", ' ', kDoubleVertical},
    {11, kStackMiddle, kDoubleHorizontal, '\xB9'},  {12, "T \xBA", ' ', kDoubleVertical},
    {13, kStackBottom, kDoubleHorizontal, '\xBC'},  {16, kMemoryTop, kSingleHorizontal, '\xBF'},
    {17, kMemoryField, ' ', kSingleVertical},       {18, kMemoryMiddle, kSingleHorizontal, '\xB4'},
    {19, kMemoryField, ' ', kSingleVertical},       {20, kMemoryMiddle, kSingleHorizontal, '\xB4'},
    {21, kMemoryField, ' ', kSingleVertical},       {22, kMemoryBottom, kSingleHorizontal, '\xD9'},
};

constexpr FrameLine kMemoryLines[] = {
    {5, kStackTop, kDoubleHorizontal, '\xBB'},      {6, "X \xBA", ' ', kDoubleVertical},
    {7, kStackBottom, kDoubleHorizontal, '\xBC'},   {12, kMemoryTop, kSingleHorizontal, '\xBF'},
    {13, kMemoryField, ' ', kSingleVertical},       {14, kMemoryMiddle, kSingleHorizontal, '\xB4'},
    {15, kMemoryField, ' ', kSingleVertical},       {16, kMemoryMiddle, kSingleHorizontal, '\xB4'},
    {17, kMemoryField, ' ', kSingleVertical},       {18, kMemoryMiddle, kSingleHorizontal, '\xB4'},
    {19, kMemoryField, ' ', kSingleVertical},       {20, kMemoryMiddle, kSingleHorizontal, '\xB4'},
    {21, kMemoryField, ' ', kSingleVertical},       {22, kMemoryBottom, kSingleHorizontal, '\xD9'},
};

struct Layout {
    const FrameLine* lines;
    int lineCount;
    int memoryLabelRow;
    int firstMemoryRow;
    int memoryFieldsShown;
    int registersShown;
};

// The first memory row and the field count must agree with the frame table: rows 17, 19 and 21 in
// the full layout, 13 to 21 in steps of 2 in the memory layout. Moving a frame row means changing
// these too.
constexpr Layout kLayouts[] = {
    {kFullStackLines, sizeof kFullStackLines / sizeof kFullStackLines[0], 15, 17, 3, kStackSize},
    {kMemoryLines, sizeof kMemoryLines / sizeof kMemoryLines[0], 11, 13, 5, 1},
};

constexpr int kRowsPerEntry = 2;  // a value row and a separator
constexpr int kHeadLength = 3;

const Layout& currentLayout() {
    return kLayouts[state.displayLayout == DisplayLayout::memory ? 1 : 0];
}

void writeAt(int column, int row, std::string_view text) {
    consoleSetCursor(column, row);
    consoleWrite(text);
}

void writeFrameLine(const FrameLine& line) {
    char text[kFrameWidth];
    // Each head must hold three characters; with 55 fills and the tail they make the 59 of
    // kFrameWidth.
    for (int i = 0; i < kHeadLength; ++i) text[i] = line.head[i];
    for (int i = kHeadLength; i < kFrameWidth - 1; ++i) text[i] = line.fill;
    text[kFrameWidth - 1] = line.tail;
    writeAt(1, line.row, std::string_view(text, kFrameWidth));
}

// The window wraps past the last field: with ten fields, top 8 and three shown, it holds 8, 9 and
// 0.
bool inWindow(int field, int top, int shown) {
    for (int i = 0; i < shown; ++i)
        if ((top + i) % kMemoryCount == field) return true;
    return false;
}

// A description hides the value of its field, and a zero without one is left blank, so it looks
// like an empty field. Decimal modes read their own memory and descriptions, apart from the
// sexagesimal ones.
DisplayText memoryFieldText(int field) {
    if (isDecimalMode(state.mode)) {
        if (state.decimalDescription[field].length > 0) return state.decimalDescription[field];
        if (state.decimalMemory[field] == 0.0L) return DisplayText{};
        return formatDecimal(state.decimalMemory[field]);
    }
    if (state.sexagesimalDescription[field].length > 0) return state.sexagesimalDescription[field];
    if (sexIsZero(state.sexagesimalMemory[field])) return DisplayText{};
    return formatSexagesimal(state.sexagesimalMemory[field], state.mode);
}

}  // namespace

void writeBoxText(std::string_view text, int row) {
    static constexpr char kBlankBox[kBoxWidth] = {};
    if (!consoleKeepsCells()) {
        // Only the cursor moves, and by the box's width whatever the text.
        writeAt(kBoxColumn, row, std::string_view(kBlankBox, kBoxWidth));
        return;
    }
    char padded[kBoxWidth];
    // Writing all 55 columns wipes a longer text shown before, and stops short of the frame's
    // closing character at column 59.
    for (int i = 0; i < kBoxWidth; ++i) padded[i] = i < static_cast<int>(text.size()) ? text[i] : ' ';
    writeAt(kBoxColumn, row, std::string_view(padded, kBoxWidth));
}

void drawStackWindow() {
    // All registers are formatted even where the layout shows X alone, so that stackText stays in
    // step with the stack; showMessage puts the X row back from entry 0.
    for (int k = 0; k < kStackSize; ++k)
        state.stackText[k] = isDecimalMode(state.mode) ? formatDecimal(state.decimalStack[k])
                                                       : formatSexagesimal(state.sexagesimalStack[k], state.mode);
    const Layout& layout = currentLayout();
    for (int k = 0; k < layout.registersShown; ++k)
        writeBoxText(state.stackText[k].view(), kXRow + kRowsPerEntry * k);
}

void drawMemoryWindow() {
    const Layout& layout = currentLayout();
    for (int q = 0; q < layout.memoryFieldsShown; ++q) {
        // Wraps as inWindow does, so both agree on which fields are visible.
        const int field = (state.memoryTop + q) % kMemoryCount;
        const int row = layout.firstMemoryRow + kRowsPerEntry * q;
        writeBoxText(memoryFieldText(field).view(), row);
        const char digit = static_cast<char>('0' + field);
        writeAt(1, row, std::string_view(&digit, 1));
    }
}

void revealMemoryField(int field) {
    const int shown = currentLayout().memoryFieldsShown;
    // A visible field leaves the window where it is. Otherwise the top goes to a multiple of the
    // number shown: for field 7, to 6 with three shown and to 5 with five.
    if (!inWindow(field, state.memoryTop, shown)) state.memoryTop = static_cast<int16_t>(field / shown * shown);
}

void drawWindows() {
    const Layout& layout = currentLayout();
    consoleClearRectangle(Rectangle{kWorkAreaLeft, kWorkAreaTop, kWorkAreaRight, kWorkAreaBottom});
    writeAt(kBoxColumn, kWorkAreaTop, "STACK");
    // Frames go before contents, since a frame line rewrites its whole row and would blank the
    // values and field digits.
    for (int i = 0; i < layout.lineCount; ++i) writeFrameLine(layout.lines[i]);
    writeAt(kBoxColumn, layout.memoryLabelRow, "MEMORY");
    drawStackWindow();
    drawMemoryWindow();
    consoleSetCursor(kEchoColumn, kEchoRow);
}

}  // namespace talmorix
