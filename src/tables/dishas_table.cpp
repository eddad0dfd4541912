#include "tables/dishas_table.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace talmorix {

namespace {

using Json = nlohmann::json;

const char* const kColumnNames[3] = {"argument1", "argument2", "entry"};

std::string textOf(const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number_integer()) return std::to_string(j.get<long long>());
    return "";
}

// A count written as a number or as the text of one ("2").
int countOf(const Json& j) {
    const std::string text = textOf(j);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 2) return 0;
    return std::stoi(text);
}

DishasCell cellOf(const Json& j) {
    DishasCell cell;
    if (!j.is_object()) return cell;
    if (const auto value = j.find("value"); value != j.end() && value->is_array())
        for (const Json& place : *value) cell.places.push_back(textOf(place));
    if (const auto comment = j.find("comment"); comment != j.end()) cell.comment = textOf(*comment);
    if (const auto suggested = j.find("suggested"); suggested != j.end() && suggested->is_boolean())
        cell.suggested = suggested->get<bool>();
    if (const auto apparatus = j.find("critical_apparatus"); apparatus != j.end() && apparatus->is_array())
        for (const Json& text : *apparatus) cell.apparatus.push_back(textOf(text));
    return cell;
}

Json cellJson(const DishasCell& c) {
    Json cell;
    cell["value"] = c.places;
    cell["comment"] = c.comment;
    cell["suggested"] = c.suggested;
    std::vector<std::string> apparatus = c.apparatus;
    apparatus.resize(c.places.size());
    cell["critical_apparatus"] = apparatus;
    return cell;
}

bool digitsOnly(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The argument k steps after `text`, a whole number, at its width ("20").
std::string wholeAfter(const std::string& text, long k) {
    char out[32];
    std::snprintf(out, sizeof out, "%0*ld", static_cast<int>(text.size()), std::stol(text) + k);
    return out;
}

// A mirror symmetry of the first argument: the source's entries in reverse
// order, times the sign, fill the arguments from the target on.
void applySymmetry(const Json& s, DishasTable& table) {
    const std::string kind = s.value("symtype", std::string());
    const Json source = s.value("source", Json::array());
    const Json target = s.value("target", Json::array());
    const int sign = s.value("sign", 1);
    const bool whole = table.numbers[0].fractionalPlaces == 0;
    if (kind != "mirror" || s.value("argument", 1) != 1 || table.argumentCount != 1 || s.value("offset", 0) != 0 ||
        source.size() != 2 || target.size() != 1 || !whole) {
        table.notes.push_back("a symmetry (" + s.dump() + ") is not applied: only a mirror of a whole first argument is");
        return;
    }
    // Each bound is a value's list of places, or in older files its text.
    const auto bound = [](const Json& b) { return b.is_array() && b.size() == 1 ? textOf(b[0]) : textOf(b); };
    const std::string from = bound(source[0]), to = bound(source[1]), start = bound(target[0]);
    if (!digitsOnly(from) || !digitsOnly(to) || !digitsOnly(start)) {
        table.notes.push_back("a symmetry (" + s.dump() + ") is not applied: its bounds are not whole arguments");
        return;
    }
    std::vector<DishasCell>& arguments = table.arguments[0];
    const auto rowOf = [&](long argument) {
        for (size_t r = 0; r < arguments.size(); ++r)
            if (arguments[r].places.size() == 1 && digitsOnly(arguments[r].places[0]) &&
                std::stol(arguments[r].places[0]) == argument)
                return static_cast<long>(r);
        return -1L;
    };
    for (long k = 0, last = std::stol(to); last - k >= std::stol(from); ++k) {
        const long at = rowOf(last - k);
        if (at < 0) continue;
        const std::string argument = wholeAfter(start, k);
        if (rowOf(std::stol(argument)) >= 0) continue;  // a written entry stands
        DishasCell a;
        a.places = {argument};
        a.filled = true;
        DishasCell e = table.entries[static_cast<size_t>(at)].front();
        e.filled = true;
        e.comment.clear();
        e.suggested = false;
        e.apparatus.assign(e.places.size(), "");
        if (sign < 0 && !e.places.empty())
            e.places[0] = e.places[0][0] == '-' ? e.places[0].substr(1) : "-" + e.places[0];
        arguments.push_back(a);
        table.entries.push_back({e});
    }
}

// Values of one integer place are written with it whole ("84;30"): an
// integer and sexagesimal number; values of more as sexagesimal places.
std::string typeOf(const std::vector<DishasCell>& cells, int fractionalPlaces) {
    for (const DishasCell& cell : cells)
        if (static_cast<int>(cell.places.size()) - fractionalPlaces > 1) return "sexagesimal";
    return "integer and sexagesimal";
}

}  // namespace

bool looksLikeDishas(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{' &&
           text.find("\"source_value_original\"") != std::string_view::npos;
}

bool readDishas(std::string_view text, DishasTable& table, std::string& why) {
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    const auto values = j.find("source_value_original");
    if (values == j.end() || !values->is_object() || !values->contains("args") || !values->contains("entry")) {
        why = "no source_value_original with its args and entry";
        return false;
    }
    const Json& args = (*values)["args"];
    const Json& entry = (*values)["entry"];
    table.argumentCount = args.contains("argument2") ? 2 : 1;
    for (int c = 0; c < 3; ++c) {
        DishasNumbers& n = table.numbers[c];
        const std::string name = kColumnNames[c];
        n.type = textOf(j.value(name + "_type_of_number", Json("sexagesimal")));
        n.fractionalPlaces = countOf(j.value(name + "_significant_fractional_place", Json("0")));
        n.unit = textOf(j.value(name + "_number_unit", Json("")));
        n.name = textOf(j.value(name + "_name", Json("")));
    }
    for (int a = 0; a < table.argumentCount; ++a) {
        const Json& list = args[kColumnNames[a]];
        if (!list.is_array()) {
            why = std::string(kColumnNames[a]) + " is not a list";
            return false;
        }
        for (const Json& cell : list) table.arguments[a].push_back(cellOf(cell));
    }
    if (!entry.is_array() || entry.size() != table.arguments[0].size()) {
        why = "entry does not hold one item for each value of argument1";
        return false;
    }
    for (const Json& item : entry) {
        std::vector<DishasCell> row;
        if (table.argumentCount == 1) {
            row.push_back(cellOf(item));
        } else {
            if (!item.is_array() || item.size() != table.arguments[1].size()) {
                why = "a row of entry does not hold one cell for each value of argument2";
                return false;
            }
            for (const Json& cell : item) row.push_back(cellOf(cell));
        }
        table.entries.push_back(std::move(row));
    }
    if (const auto symmetries = j.find("symmetries"); symmetries != j.end() && symmetries->is_array())
        for (const Json& s : *symmetries)
            if (s.is_object()) applySymmetry(s, table);
    return true;
}

std::string dishasValueText(const DishasCell& cell, const DishasNumbers& numbers, std::string& why) {
    if (cell.places.empty()) return "-";
    std::vector<std::string> places;
    bool negative = false;
    for (const std::string& written : cell.places) {
        std::string place = trimmed(written);
        if (place.empty() || place == "-" || place == "?") return "-";
        if (places.empty() && place[0] == '-') {
            negative = true;
            place.erase(0, 1);
        }
        if (!digitsOnly(place)) {
            why = "the place \"" + written + "\" is not a number";
            return "";
        }
        places.push_back(place);
    }
    const int count = static_cast<int>(places.size());
    const int fractional = numbers.fractionalPlaces;
    if (fractional > count) {
        why = std::to_string(count) + " places where " + std::to_string(fractional) + " are fractional";
        return "";
    }
    const int whole = count - fractional;
    const bool decimal = numbers.type == "decimal";
    if (numbers.type == "historical") {
        why = "a historical number, which is not read";
        return "";
    }
    if (numbers.type == "integer and sexagesimal" && whole > 1) {
        why = "an integer and sexagesimal value of " + std::to_string(whole) + " integer places";
        return "";
    }
    std::string text = negative ? "-" : "";
    for (int i = 0; i < whole; ++i) text += (i ? (decimal ? "" : ",") : "") + places[static_cast<size_t>(i)];
    if (whole == 0) text += "0";
    if (fractional > 0 || whole > 1) text += decimal ? "." : ";";
    for (int i = whole; i < count; ++i) text += (i > whole && !decimal ? "," : "") + places[static_cast<size_t>(i)];
    return text;
}

std::vector<std::string> dishasPlaces(const std::string& text, int fractionalPlaces) {
    std::vector<std::string> places;
    const bool negative = !text.empty() && text[0] == '-';
    const std::string body = negative ? text.substr(1) : text;
    const size_t mark = body.find(';');
    const std::string whole = body.substr(0, mark);
    size_t start = 0;
    for (;;) {
        const size_t comma = whole.find(',', start);
        places.push_back(whole.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (negative) places.front() = "-" + places.front();
    std::vector<std::string> fraction;
    if (mark != std::string::npos) {
        const std::string rest = body.substr(mark + 1);
        for (size_t at = 0; at <= rest.size() && !rest.empty();) {
            const size_t comma = rest.find(',', at);
            fraction.push_back(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    }
    fraction.resize(static_cast<size_t>(fractionalPlaces), "0");
    for (std::string& place : fraction)
        if (place.size() < 2) place.insert(0, 2 - place.size(), '0');
    places.insert(places.end(), fraction.begin(), fraction.end());
    return places;
}

std::string dishasCompareText(const DishasTable& table) {
    std::string why;
    const auto written = [&](const DishasCell& cell, const DishasNumbers& numbers) {
        why.clear();
        std::string text = dishasValueText(cell, numbers, why);
        if (!text.empty()) return text;
        for (const std::string& place : cell.places) text += (text.empty() ? "" : " ") + place;
        return text.empty() ? std::string("?") : text + " (" + why + ")";
    };
    std::string out;
    if (table.argumentCount == 2) {
        out += "x\\y";
        for (const DishasCell& a : table.arguments[1]) out += "\t" + written(a, table.numbers[1]);
        out += "\n";
    }
    for (size_t r = 0; r < table.entries.size(); ++r) {
        out += written(table.arguments[0][r], table.numbers[0]);
        for (const DishasCell& cell : table.entries[r]) out += "\t" + written(cell, table.numbers[2]);
        out += "\n";
    }
    return out;
}

std::vector<std::string> dishasCellNotes(const DishasTable& table) {
    std::vector<std::string> notes = table.notes;
    std::string filled;
    std::string why;
    for (size_t r = 0; r < table.entries.size(); ++r) {
        const std::string first = dishasValueText(table.arguments[0][r], table.numbers[0], why);
        for (size_t c = 0; c < table.entries[r].size(); ++c) {
            const DishasCell& cell = table.entries[r][c];
            std::string at = first;
            if (table.argumentCount == 2) at += " | " + dishasValueText(table.arguments[1][c], table.numbers[1], why);
            if (cell.filled) filled += (filled.empty() ? "" : ", ") + at;
            if (cell.suggested) notes.push_back("suggested at " + at);
            if (!cell.comment.empty()) notes.push_back("comment at " + at + ": " + cell.comment);
            for (size_t p = 0; p < cell.apparatus.size(); ++p)
                if (!cell.apparatus[p].empty())
                    notes.push_back("apparatus at " + at + ", place " + std::to_string(p + 1) + ": " + cell.apparatus[p]);
        }
    }
    if (!filled.empty()) notes.push_back("filled by symmetry: " + filled);
    return notes;
}

DishasCell dishasCell(const std::string& text, int fractionalPlaces) {
    DishasCell cell;
    if (text != "-") cell.places = dishasPlaces(text, fractionalPlaces);
    cell.apparatus.assign(cell.places.size(), "");
    return cell;
}

std::string writeDishas(const std::vector<DishasCell>& arguments, const std::vector<DishasCell>& entries,
                        int argumentPlaces, int valuePlaces) {
    Json j;
    Json args = Json::array(), entry = Json::array();
    for (size_t i = 0; i < arguments.size(); ++i) {
        args.push_back(cellJson(arguments[i]));
        entry.push_back(cellJson(entries[i]));
    }
    j["source_value_original"]["args"]["argument1"] = args;
    j["source_value_original"]["entry"] = entry;
    j["argument1_type_of_number"] = typeOf(arguments, argumentPlaces);
    j["argument1_significant_fractional_place"] = std::to_string(argumentPlaces);
    j["entry_type_of_number"] = typeOf(entries, valuePlaces);
    j["entry_significant_fractional_place"] = std::to_string(valuePlaces);
    j["entry_number_of_cell"] = "1";
    j["symmetries"] = Json::array();
    return j.dump(4) + "\n";
}

}  // namespace talmorix
