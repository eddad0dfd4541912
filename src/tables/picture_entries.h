// A compared table as its pictures (the error map and the plot) take it: one
// entry per line of the transcribed table, in the file's order, and the
// settings the plot's legend names.
#pragma once

#include <vector>

#include "tables/picture_entry.h"
#include "tables/table_compare.h"
#include "tables/table_settings.h"

namespace talmorix {

// Every row, the unreadable ones included (the map shows them as "?"). The
// second difference of an entry is the table column's, from it and the two
// known values before it, in units of its own last place; an entry that is
// not compared breaks the column as it does in the differences columns.
std::vector<PictureEntry> pictureEntries(const std::vector<TableRow>& rows);

PictureLegend pictureLegend(const TableSettings& settings);

EntryOutcome outcomeOf(EntryStatus status);

}  // namespace talmorix
