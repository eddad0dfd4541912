// A long table's entries and row texts as the worker processes leave them:
// the same as from the calling process alone, and a row whose texts found no
// room comes back empty, for the caller to write, never cut short.
#include "table_command/table_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/key_script.h"
#include "sexagesimal/sexagesimal_number.h"
#include "tables/table_compare.h"

namespace talmorix {
namespace {

// Every fourth row writes far more than the room a row has, so that the
// table's room runs out part of the way through.
void writeRow(const TableValue& argument, const EngineEntry& entry, std::string& to) {
    const long long integer = argument.sexagesimal.place(0);
    to += valueText(argument, Mode::greek);
    to += '|';
    to += entry.ok ? valueText(entry.value, Mode::greek) : std::string(entry.message);
    if (integer % 4 == 0) to.append(1500, 'x');
}

TEST(TableEntries, RowTextsFromWorkersAreWholeOrLeftToTheCaller) {
    TableSettings settings;
    settings.keys = "ch";
    settings.radius = 60;
    const KeyScript script = parseKeyScript(settings.keys);
    ASSERT_TRUE(script.ok);
    engineStart(settings, script.keys);

    std::vector<TableValue> arguments(6000);
    for (size_t i = 0; i < arguments.size(); ++i) {
        arguments[i].sexagesimal.place(0) = static_cast<int16_t>(i / 60 % 200);
        arguments[i].sexagesimal.place(1) = static_cast<int16_t>(i % 60);
    }
    const ComputedEntries alone = computeEntries(arguments, 1, false, writeRow);
    const ComputedEntries shared = computeEntries(arguments, 3, false, writeRow);
    ASSERT_EQ(alone.count, arguments.size());
    ASSERT_EQ(shared.count, arguments.size());
    for (const ComputedEntries* computed : {&alone, &shared}) {
        size_t whole = 0, left = 0;
        for (size_t i = 0; i < arguments.size(); ++i) {
            std::string expected;
            writeRow(arguments[i], computed->entries[i], expected);
            const std::string_view text = rowText(*computed, i);
            if (text.empty()) {
                ++left;
            } else {
                ++whole;
                ASSERT_EQ(text, expected) << "row " << i;
            }
        }
        EXPECT_GT(whole, 0u);
        EXPECT_GT(left, 0u);
    }
    for (size_t i = 0; i < arguments.size(); ++i) {
        ASSERT_EQ(shared.entries[i].ok, alone.entries[i].ok) << "row " << i;
        EXPECT_EQ(valueText(shared.entries[i].value, Mode::greek), valueText(alone.entries[i].value, Mode::greek))
            << "row " << i;
    }
    // Without a writer there are entries only.
    const ComputedEntries bare = computeEntries(arguments, 3, false);
    EXPECT_TRUE(rowText(bare, 0).empty());
    EXPECT_EQ(valueText(bare.entries[5999].value, Mode::greek), valueText(alone.entries[5999].value, Mode::greek));
}

}  // namespace
}  // namespace talmorix
