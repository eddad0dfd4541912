// The calculator started at an 80 × 25 xterm and shown complete, for the
// tests that type at it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "pty_harness.h"
#include "test_texts.h"

namespace talmorix::e2e {

constexpr int kMenuColumn = 61;
constexpr int kMenuTitleRow = 5;
constexpr int kMenuWidth = 20;
using test_texts::kIdlePrompt;

inline std::string padded(const std::string& text, std::size_t width) {
    std::string out = text;
    std::size_t shown = 0;
    for (unsigned char c : text) shown += (c & 0xC0) != 0x80;
    if (shown < width) out.append(width - shown, ' ');
    return out;
}

// Waits out the half second in which a letter typed after Esc is its Alt key.
inline void pauseAfterEscape() { std::this_thread::sleep_for(Milliseconds(600)); }

inline std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

class Calculator : public testing::Test {
  protected:
    PtySession session;

    void SetUp() override {
        startSession(session);
        ASSERT_TRUE(waitUntil(session, [&] { return firstScreenComplete(); })) << screenText(session);
    }

    // The memory frame's bottom and both key hints are among the last things drawn.
    bool firstScreenComplete() {
        return cellsText(session, 25, 1, 14) == kIdlePrompt && cellsText(session, 22, 3, 3) == "└" &&
               cellsText(session, 25, 61, 79) == "F10  switch display";
    }

    bool menuTitleIs(const std::string& title) {
        return waitUntil(session, [&] { return cellsText(session, kMenuTitleRow, kMenuColumn, 80) == padded(title, kMenuWidth); });
    }

    std::string rowInterior(int row) { return cellsText(session, row, 4, 58); }
};

}  // namespace talmorix::e2e
