/*
 * Turns a JSON table content into cells that keep their places as written, and back into JSON.
 * Reading parses the cells first and then applies the declared symmetries in their listed order,
 * each adding filled arguments and entries that a later one can build on; one that cannot be
 * applied becomes a note. Arithmetic goes through exact whole counts of units, unitsOfPlaces one
 * way and placesOfUnits the other, both using the same radices. The remaining JSON is carried as
 * text in the table, so that writing can put it back around the cells, with the filled ones left
 * out for the next reading to make again.
 */
#include "tables/dishas_table.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>

#include "tables/exact_units.h"

namespace talmorix {

namespace {

using Json = nlohmann::json;

const char* const kColumnNames[3] = {"argument1", "argument2", "entry"};

constexpr int kMostPlaces = 20;    // 60^20 still fits a wide integer
constexpr int kDecimalScale = 15;  // a decimal value counts units of 10^-15

// Json text however the file spelt its strings: a text that is not UTF-8 is
// written with replacement characters rather than refused.
std::string dumped(const Json& j, int indent = -1) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

// A fraction, a boolean, null or a list gives the empty text, which further on counts as nothing
// written.
std::string textOf(const Json& j) {
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number_integer()) return std::to_string(j.get<long long>());
    return "";
}

// A count written as a number or as the text of one ("2").
int countOf(const Json& j) {
    const std::string text = textOf(j);
    // Anything but one or two digits counts as 0: "2" gives 2, while "-1", "123" and an absent
    // count give 0. The length test also keeps stoi within range.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 2) return 0;
    return std::stoi(text);
}

// Members of the wrong kind are passed over and keep their defaults. An item that is not an object
// gives a cell without places, which readPlaces takes as missing, so one odd cell does not stop
// the reading.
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
    std::vector<std::string> apparatus = c.apparatus;  // as read, though it may hold more than a text a place
    // With three places and one apparatus text, two empty ones are added; a list that is already
    // longer stays whole.
    if (apparatus.size() < c.places.size()) apparatus.resize(c.places.size());
    cell["critical_apparatus"] = apparatus;
    return cell;
}

bool digitsOnly(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Strips spaces and tabs at both ends; a text of nothing else becomes empty, and so a missing
// place.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string joined(const std::vector<std::string>& texts, const char* between) {
    std::string out;
    for (const std::string& text : texts) out += (out.empty() ? "" : between) + text;
    return out;
}

// A place that stands for no value: none written, "-", "?", or stars for an
// illegible one.
bool isMissingPlace(const std::string& place) {
    return place.empty() || place == "-" || place == "?" || place.find_first_not_of('*') == std::string::npos;
}

// A cell's places read: its sign and each place's digits, or no value.
struct ReadPlaces {
    bool missing = false;
    bool negative = false;
    std::vector<std::string> digits;
};

// One missing place makes the whole cell missing, and the call still returns true, so callers must
// test both the result and out.missing. False means a place that is neither missing nor a number,
// and only then is why set.
bool readPlaces(const DishasCell& cell, ReadPlaces& out, std::string& why) {
    out = ReadPlaces{};
    if (cell.places.empty()) out.missing = true;
    for (const std::string& written : cell.places) {
        std::string place = trimmed(written);
        if (isMissingPlace(place)) {
            out.missing = true;
            return true;
        }
        // A sign counts on the first place alone, as digits is empty only until then: "-5", "30"
        // is read as negative, "5", "-30" is refused. A lone "-" has already been taken as missing
        // above.
        if (out.digits.empty() && place[0] == '-') {
            out.negative = true;
            place.erase(0, 1);
        }
        if (!digitsOnly(place)) {
            why = "the place \"" + written + "\" is not a number";
            return false;
        }
        out.digits.push_back(place);
    }
    return true;
}

std::string withArticle(const std::string& type) {
    return (type.find_first_of("aeiou") == 0 ? "an " : "a ") + type;
}

std::string unreadType(const std::string& type) {
    if (type == "historical decimal")
        return "a historical decimal number, which is not read: the format gives no radices for its places";
    return withArticle(type.empty() ? std::string("unnamed") : type) + " number, which is not read";
}

// How the places of a type of number count: the integer places' radices from
// the units place leftwards and the fractional places' from the first, the
// last of each list standing for the rest; 0 for a place without a bound.
struct Radices {
    std::vector<int> integer;
    std::vector<int> fraction;
    bool oneIntegerPlace = false;  // the whole part is one place, however large
};

// Decimal is not among these types, so callers that read it must branch on it first. As an example
// of the historical radices, the integer places 1, 3, 15 weigh 360, 30 and 1 and make 360 + 90 +
// 15 = 465 degrees.
bool radicesOf(const std::string& type, Radices& r, std::string& why) {
    if (type == "sexagesimal" || type == "floating sexagesimal")
        r = {{60}, {60}, false};
    else if (type == "integer and sexagesimal")
        r = {{0}, {60}, true};
    else if (type == "historical")  // degrees, signs of 30 degrees, then decimal digits of turns
        r = {{30, 12, 10}, {60}, false};
    else if (type == "temporal")  // days, hours, then sixtieths
        r = {{0}, {24, 60}, true};
    else {
        why = unreadType(type);
        return false;
    }
    return true;
}

// The list must not be empty. In {24, 60} index 0 gives 24, and index 1 and all later ones give
// 60.
int radixAt(const std::vector<int>& list, size_t i) { return list[std::min(i, list.size() - 1)]; }

// The units of a whole one: 1 over the product of the fractional radices.
WideInteger denominatorOf(const DishasNumbers& numbers) {
    if (numbers.type == "decimal") return powerOfTen(kDecimalScale);
    Radices r;
    std::string why;
    WideInteger d = 1;
    if (!radicesOf(numbers.type, r, why)) return d;
    for (int k = 0; k < numbers.fractionalPlaces; ++k) d *= radixAt(r.fraction, static_cast<size_t>(k));
    return d;
}

// Counts of units stay below this, so that the sums and differences a
// symmetry makes of a few of them cannot wrap round.
const WideInteger kLargestUnits = powerOfTen(36);

// total + a * b, unless it would leave the counts held.
bool addedProduct(WideInteger& total, WideInteger a, WideInteger b, std::string& why) {
    WideInteger product = 0;
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(total, product, &total) ||
        wideAbs(total) > kLargestUnits) {
        why = "too large a value";
        return false;
    }
    return true;
}

// The value as one exact count of its units (see denominatorOf).
bool unitsOfPlaces(const ReadPlaces& p, const DishasNumbers& numbers, WideInteger& units, std::string& why) {
    const int count = static_cast<int>(p.digits.size());
    const int fractional = numbers.fractionalPlaces;
    // Fractional places are counted from the right end, so a value may be all fraction but not
    // shorter than its fraction: one place where two are fractional is refused.
    if (fractional > count) {
        why = std::to_string(count) + " places where " + std::to_string(fractional) + " are fractional";
        return false;
    }
    if (count > kMostPlaces) {
        why = "more than " + std::to_string(kMostPlaces) + " places";
        return false;
    }
    const int whole = count - fractional;
    // Eighteen digits always fit a long long, so the stoll calls below cannot throw.
    for (const std::string& digits : p.digits)
        if (digits.size() > 18) {
            why = "the place " + digits + " is too long";
            return false;
        }
    units = 0;
    if (numbers.type == "decimal") {
        // The places of a decimal are just runs of its digits. With two fractional places, 12 34
        // 56 splits into "12" and "3456" and counts 12 * 10^15 + 3456 * 10^11 units.
        std::string integer, fraction;
        for (int i = 0; i < count; ++i) (i < whole ? integer : fraction) += p.digits[static_cast<size_t>(i)];
        if (fraction.size() > kDecimalScale || integer.size() > 18) {
            why = "more decimals than are read";
            return false;
        }
        units = (integer.empty() ? 0 : static_cast<WideInteger>(std::stoll(integer))) * powerOfTen(kDecimalScale);
        if (!fraction.empty())
            units += static_cast<WideInteger>(std::stoll(fraction)) * powerOfTen(kDecimalScale - static_cast<int>(fraction.size()));
    } else {
        Radices r;
        if (!radicesOf(numbers.type, r, why)) return false;
        if (r.oneIntegerPlace && whole > 1) {
            why = withArticle(numbers.type) + " value of " + std::to_string(whole) + " integer places";
            return false;
        }
        WideInteger integer = 0, weight = 1;
        // Goes from the units place leftwards, the weight growing by the radix of each place
        // passed. Since the leftmost place is not held to its radix, sexagesimal 75, 20 is read as
        // 75 * 60 + 20 = 4520, while 20, 75 is refused.
        for (int k = 0; k < whole; ++k) {
            const std::string& digits = p.digits[static_cast<size_t>(whole - 1 - k)];
            const long long v = std::stoll(digits);
            const int radix = radixAt(r.integer, static_cast<size_t>(k));
            if (radix > 0 && k < whole - 1 && v >= radix) {  // the leftmost place has no bound
                why = "the place " + digits + " is not below " + std::to_string(radix);
                return false;
            }
            if (!addedProduct(integer, v, weight, why)) return false;
            // A radix of 0 leaves the weight alone; the types that have one allow a single integer
            // place, so no second place ever uses that weight.
            weight *= radix > 0 ? radix : 1;
        }
        // The fraction is gathered from its first place rightwards over a growing denominator. For
        // sexagesimal 2;30,15 the numerator is 30 * 60 + 15 = 1815 and the denominator 3600, which
        // with the whole part gives 2 * 3600 + 1815 = 9015 units.
        WideInteger numerator = 0, denominator = 1;
        for (int k = 0; k < fractional; ++k) {
            const std::string& digits = p.digits[static_cast<size_t>(whole + k)];
            const long long v = std::stoll(digits);
            const int radix = radixAt(r.fraction, static_cast<size_t>(k));
            if (v >= radix) {
                why = "the place " + digits + " is not below " + std::to_string(radix);
                return false;
            }
            numerator = numerator * radix + v;
            denominator *= radix;
        }
        units = numerator;
        if (!addedProduct(units, integer, denominator, why)) return false;
    }
    // The sign is put on last because it covers the whole value: -1;30 is -90 sixtieths, not -60 +
    // 30. A written "-0" loses its sign in the count.
    if (p.negative) units = -units;
    return true;
}

// A missing value is a failure here, since there is nothing to count, whereas dishasValueText
// shows it as "-".
bool unitsOfCell(const DishasCell& cell, const DishasNumbers& numbers, WideInteger& units, std::string& why) {
    ReadPlaces p;
    if (!readPlaces(cell, p, why)) return false;
    if (p.missing) {
        why = "it has no value";
        return false;
    }
    return unitsOfPlaces(p, numbers, units, why);
}

std::string padded(std::string digits, size_t width) {
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

// The places of `units` as `like` writes its own: at least as many integer
// places, each as wide.
bool placesOfUnits(WideInteger units, const DishasNumbers& numbers, const DishasCell& like,
                   std::vector<std::string>& places, std::string& why) {
    ReadPlaces model;
    std::string ignored;
    // A model that is missing or cannot be read gives no widths; fractional places are then two
    // digits wide and integer places take the width they need.
    if (!readPlaces(like, model, ignored) || model.missing) model = ReadPlaces{};
    const int fractional = numbers.fractionalPlaces;
    const int likeWhole = std::max(0, static_cast<int>(model.digits.size()) - fractional);
    const auto widthAt = [&](size_t i, size_t otherwise) {
        return i < model.digits.size() ? model.digits[i].size() : otherwise;
    };
    const bool negative = units < 0;
    const WideInteger size = wideAbs(units);
    const WideInteger denominator = denominatorOf(numbers);
    WideInteger integer = size / denominator, fraction = size % denominator;
    places.clear();
    std::vector<std::string> fractionPlaces(static_cast<size_t>(fractional));
    if (numbers.type == "decimal") {
        size_t digits = 0;
        // The decimals allowed are the summed widths of the model's fractional places. After 12 34
        // 5, with two of them fractional, there are 3, so 0.125 can be written and 0.1234 is
        // refused rather than rounded. The test for too many digits comes first because the power
        // below it would otherwise get a negative exponent.
        for (int k = 0; k < fractional; ++k) digits += widthAt(static_cast<size_t>(likeWhole + k), 2);
        if (digits > kDecimalScale || fraction % powerOfTen(kDecimalScale - static_cast<int>(digits)) != 0) {
            why = "it needs more decimals than its column writes";
            return false;
        }
        std::string all = padded(wideText(fraction / powerOfTen(kDecimalScale - static_cast<int>(digits))), digits);
        if (digits == 0) all.clear();
        // Cuts the digit run back into places as wide as the model's, so 125 after a model of 34 5
        // becomes 12 and 5.
        for (size_t k = 0, at = 0; k < fractionPlaces.size(); ++k) {
            const size_t width = widthAt(static_cast<size_t>(likeWhole) + k, 2);
            fractionPlaces[k] = all.substr(at, width);
            at += width;
        }
        // A model without an integer place gets none either, as long as the value stays below one
        // and has fractional places to show.
        if (likeWhole > 0 || integer != 0 || fractional == 0) places.push_back(padded(wideText(integer), widthAt(0, 1)));
    } else {
        Radices r;
        if (!radicesOf(numbers.type, r, why)) return false;
        // Remainders give the last place first, so the loop runs backwards: 1815 leaves 15, then
        // 30, and the places read 30, 15.
        for (int k = fractional - 1; k >= 0; --k) {
            const int radix = radixAt(r.fraction, static_cast<size_t>(k));
            fractionPlaces[static_cast<size_t>(k)] =
                padded(wideText(fraction % radix), widthAt(static_cast<size_t>(likeWhole + k), 2));
            fraction /= radix;
        }
        std::vector<std::string> integerPlaces;  // from the units place leftwards
        // Runs until the whole part is used up and the model's number of places is reached, with
        // one place at least. For sexagesimals, 3 after a model of 01 05 becomes 00 03, and 75
        // after a single place 75 becomes 1 15, since here the leftmost place is reduced too.
        for (int k = 0; integer > 0 || k < std::max(1, likeWhole); ++k) {
            const int radix = r.oneIntegerPlace ? 0 : radixAt(r.integer, static_cast<size_t>(k));
            const WideInteger place = radix > 0 ? integer % radix : integer;
            // A place without a radix takes all that is left, which ends the loop unless the model
            // asks for more places.
            integer = radix > 0 ? integer / radix : 0;
            const int at = likeWhole - 1 - k;
            integerPlaces.push_back(padded(wideText(place), at >= 0 ? model.digits[static_cast<size_t>(at)].size() : 1));
        }
        places.assign(integerPlaces.rbegin(), integerPlaces.rend());
    }
    places.insert(places.end(), fractionPlaces.begin(), fractionPlaces.end());
    // Only the first place carries the sign, which is where readPlaces looks for it.
    if (negative && !places.empty()) places.front() = "-" + places.front();
    return true;
}

// A historical value in degrees, a temporal one in days; the fraction in
// sixtieths: a temporal fraction of hours and F - 1 sixtieths needs F + 1.
std::string placedText(const ReadPlaces& p, const DishasNumbers& numbers, std::string& why) {
    WideInteger units = 0;
    if (!unitsOfPlaces(p, numbers, units, why)) return "";
    const WideInteger denominator = denominatorOf(numbers);
    const WideInteger size = wideAbs(units);
    // The sign comes from the places and not from the count, so that a value written as negative
    // zero still shows it.
    std::string text = (p.negative ? "-" : "") + wideText(size / denominator);
    const int fractional = numbers.fractionalPlaces;
    if (fractional == 0) return text;
    std::vector<std::string> sixtieths;
    if (numbers.type == "temporal") {
        // For 12 hours and 30 sixtieths F is 2 and the fraction is 750 of 1440 units. Times 150 it
        // is 112500 of 60^3, which the loop takes apart from the end as 00, 15, 31, giving
        // 31,15,00.
        WideInteger n = (size % denominator) * 150;  // 60^(F+1) / (24 * 60^(F-1))
        for (int k = 0; k <= fractional; ++k) {
            sixtieths.insert(sixtieths.begin(), padded(wideText(n % 60), 2));
            n /= 60;
        }
    } else {
        // Historical fractions are in sixtieths already, so their digits are copied with the width
        // they were written in.
        sixtieths.assign(p.digits.end() - fractional, p.digits.end());
    }
    return text + ";" + joined(sixtieths, ",");
}

// ---- Declared symmetries ----------------------------------------------------

// The value of a symmetry's bound: a value's list of places, or in older
// files its text.
bool boundUnits(const Json& bound, const DishasNumbers& numbers, WideInteger& units, std::string& why) {
    DishasCell cell;
    if (bound.is_array())
        for (const Json& place : bound) cell.places.push_back(textOf(place));
    else
        cell.places.push_back(textOf(bound));
    if (unitsOfCell(cell, numbers, units, why)) return true;
    why = "its bound " + dumped(bound) + " cannot be read: " + why;
    return false;
}

bool wholeNumberOf(const Json& j, long long fallback, long long& n) {
    // Callers pass null for an absent member, so absent and null both take the fallback. An empty
    // text is refused instead.
    if (j.is_null()) {
        n = fallback;
        return true;
    }
    if (j.is_number_integer()) {
        n = j.get<long long>();
        return true;
    }
    const std::string text = textOf(j);
    // Digits start after a minus sign, if there is one. A lone "-" keeps its sign in the tested
    // part and so fails; the limit of 18 characters keeps stoll in range.
    const size_t digits = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (!digitsOnly(text.substr(digits)) || text.size() > 18) return false;
    n = std::stoll(text);
    return true;
}

// Meant for messages: a value that cannot be read is shown by its raw places, so the reader can
// still find it in the table.
std::string cellText(const DishasCell& cell, const DishasNumbers& numbers) {
    std::string why;
    const std::string text = dishasValueText(cell, numbers, why);
    return text.empty() ? joined(cell.places, " ") : text;
}

// A cell made by a symmetry from `from`: sign times its value plus offset.
bool filledCell(const DishasCell& from, const DishasNumbers& numbers, int sign, long long offset, DishasCell& cell,
                std::string& why) {
    cell = DishasCell{};
    cell.filled = true;
    ReadPlaces p;
    std::string unread;
    const bool read = readPlaces(from, p, unread);
    // A missing value stays missing whatever the sign and offset, with its places copied as they
    // stand.
    if (read && p.missing) {
        cell.places = from.places;
    } else if (offset == 0) {  // the places as written, the sign turned, so that what is unread stays so
        cell.places = from.places;
        const bool zero = read && std::all_of(p.digits.begin(), p.digits.end(),
                                              [](const std::string& d) { return d.find_first_not_of('0') == std::string::npos; });
        // "05" becomes "-05" and "-05" becomes "05", the width kept. A value that is zero in each
        // place is left alone, so no "-0" arises.
        if (sign < 0 && !zero && !cell.places.empty()) {
            std::string& first = cell.places.front();
            const std::string bare = trimmed(first);
            first = !bare.empty() && bare[0] == '-' ? bare.substr(1) : "-" + bare;
        }
    } else {
        // The offset counts whole ones, hence the product with the denominator. An integer and
        // sexagesimal 5;30 with sign -1 and offset 180 is -330 + 180 * 60 = 10470 sixtieths,
        // written 174;30. Unlike the case above, this one needs a readable value.
        WideInteger units = 0;
        const bool counted = read && unitsOfPlaces(p, numbers, units, why);
        if (counted) units *= sign;
        if (!counted || !addedProduct(units, offset, denominatorOf(numbers), why) ||
            !placesOfUnits(units, numbers, from, cell.places, why)) {
            why = "the value " + cellText(from, numbers) + " cannot take its offset: " + (read ? why : unread);
            return false;
        }
    }
    // The new cell gets one empty apparatus text for each place; the comment, the suggested flag
    // and the apparatus of the source are not carried over, as they speak of the source cell.
    cell.apparatus.assign(cell.places.size(), "");
    return true;
}

// The order that sorts `units` upwards, equal ones kept as they are.
std::vector<size_t> upwardOrder(const std::vector<WideInteger>& units) {
    std::vector<size_t> order(units.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return units[a] < units[b]; });
    return order;
}

// The order must name each index of items exactly once, since an item is moved out when it is
// taken; a repeated index would find a moved-from one.
template <typename T>
void reorder(std::vector<T>& items, const std::vector<size_t>& order) {
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (size_t i : order) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
}

// A symmetry applied, all its entries or none: from the source (two bounds,
// or the whole argument) to each target, or without a target just after the
// source. A mirror reverses the source, ending at the target (or turning on
// its last argument); a periodic relation repeats it from the target (or
// one unit after the source). Each value filled is sign times its source's
// plus the offset.
bool applied(const Json& s, DishasTable& table, std::string& why) {
    // The symmetry must be a JSON object, which readDishas checks, because value() throws on
    // anything else. An absent argument, sign or offset stands for 1, 1 and 0 below.
    const std::string kind = textOf(s.value("symtype", Json()));
    if (kind != "mirror" && kind != "periodic") {
        why = "its kind \"" + kind + "\" is neither mirror nor periodic";
        return false;
    }
    long long axis = 1, sign = 1, offset = 0;
    if (!wholeNumberOf(s.value("argument", Json()), 1, axis) || axis < 1 || axis > table.argumentCount) {
        why = table.argumentCount == 1 ? "it is not of the table's one argument" : "it names neither argument";
        return false;
    }
    if (!wholeNumberOf(s.value("sign", Json()), 1, sign) || (sign != 1 && sign != -1)) {
        why = "its sign is neither 1 nor -1";
        return false;
    }
    if (!wholeNumberOf(s.value("offset", Json()), 0, offset)) {
        why = "its offset is not a whole number";
        return false;
    }
    // The file counts arguments from 1; from here on a is an index, 0 for rows and 1 for columns.
    const size_t a = static_cast<size_t>(axis - 1);
    const DishasNumbers& numbers = table.numbers[a];
    std::vector<DishasCell>& arguments = table.arguments[a];
    if (arguments.empty()) {
        why = "the table has no entries";
        return false;
    }
    std::vector<WideInteger> at(arguments.size());
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (!unitsOfCell(arguments[i], numbers, at[i], why)) {
            why = "the argument " + cellText(arguments[i], numbers) + " cannot be read: " + why;
            return false;
        }
        // Strictly rising arguments are what let front() and back() be the range, and the first
        // and last rows found be the source's ends. Equal neighbours are refused along with
        // falling ones.
        if (i > 0 && at[i] <= at[i - 1]) {
            why = "the arguments do not rise";
            return false;
        }
    }
    WideInteger low = at.front(), high = at.back();
    const Json source = s.value("source", Json());
    if (!source.is_null() && !(source.is_array() && source.empty())) {
        if (!source.is_array() || source.size() != 2) {
            why = "its source is not two bounds";
            return false;
        }
        if (!boundUnits(source[0], numbers, low, why) || !boundUnits(source[1], numbers, high, why)) return false;
        if (low >= high) {
            why = "its source does not rise";
            return false;
        }
        // A bound may be the table's first or last argument but not lie outside them. It need not
        // be an argument itself.
        if (low < at.front() || low >= at.back() || high <= at.front() || high > at.back()) {
            why = "its source reaches beyond the table's arguments";
            return false;
        }
    }
    std::vector<size_t> rows;
    // Both bounds belong to the source.
    for (size_t i = 0; i < at.size(); ++i)
        if (at[i] >= low && at[i] <= high) rows.push_back(i);
    if (rows.empty()) {
        why = "no argument lies in its source";
        return false;
    }
    // The ends used below are the outermost arguments found, not the bounds: with arguments at
    // each 10, a source from 0 to 95 ends at 90, and a mirror without a target turns there.
    const WideInteger first = at[rows.front()], last = at[rows.back()];
    std::vector<WideInteger> targets;
    const Json target = s.value("target", Json());
    if (!target.is_null() && !target.is_array()) {
        why = "its target is not a list";
        return false;
    }
    if (target.is_array())
        for (const Json& t : target) {
            targets.push_back(0);
            if (!boundUnits(t, numbers, targets.back(), why)) return false;
        }
    // Each new argument and the source row it is made of.
    std::vector<std::pair<WideInteger, size_t>> made;
    // Without a target a mirror maps x to 2 * last - x: arguments 0, 30, 60, 90 give 120, 150, 180
    // from the rows of 60, 30, 0. The last row is left out, as it would land on itself. A periodic
    // relation shifts by the source's length plus one whole unit, so 0 to 359 fills 360 to 719.
    if (targets.empty()) {
        for (size_t k = 0; k < rows.size(); ++k) {
            if (kind == "mirror") {
                const size_t r = rows[rows.size() - 1 - k];
                if (r != rows.back()) made.push_back({2 * last - at[r], r});
            } else {
                made.push_back({at[rows[k]] + last - first + denominatorOf(numbers), rows[k]});
            }
        }
    } else {
        // With a target of 100, both kinds make 100, 130, 160, 190 of the arguments 0, 30, 60, 90.
        // They differ in the rows used: the mirror puts the row of 90 at 100, the periodic
        // relation the row of 0.
        for (const WideInteger t : targets)
            for (size_t k = 0; k < rows.size(); ++k) {
                const size_t r = kind == "mirror" ? rows[rows.size() - 1 - k] : rows[k];
                made.push_back({kind == "mirror" ? last - at[r] + t : t + at[r] - first, r});
            }
    }
    // Existing arguments come first and new ones after them, the same sequence the table gets when
    // the new cells are appended; the sorting order computed from this list at the end relies on
    // that.
    std::vector<WideInteger> all = at;
    for (const auto& [units, r] : made) all.push_back(units);
    std::vector<WideInteger> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    // Equal neighbours after sorting mean an argument that would stand twice. A mirror whose
    // target is the end of its own source is refused here, as it would fill that end again. This
    // also keeps the arguments strictly rising for the next symmetry.
    if (const auto twice = std::adjacent_find(sorted.begin(), sorted.end()); twice != sorted.end()) {
        std::vector<std::string> places;
        std::string unwritten;
        const bool written = placesOfUnits(*twice, numbers, arguments.front(), places, unwritten);
        DishasCell cell;
        cell.places = places;
        why = "it would fill " + (written ? cellText(cell, numbers) : std::string("an argument")) +
              " a second time, over the table's own entry or another it fills";
        return false;
    }
    // Made aside, so that a cell that cannot be made leaves the table as it was.
    std::vector<DishasCell> newArguments;
    std::vector<std::vector<DishasCell>> newCells;  // axis 1: a row each; axis 2: a column each
    for (const auto& [units, r] : made) {
        DishasCell argument;
        // Each new argument is written in the manner of the argument it is made from.
        if (!placesOfUnits(units, numbers, arguments[r], argument.places, why)) {
            why = "an argument it fills cannot be written: " + why;
            return false;
        }
        argument.filled = true;
        argument.apparatus.assign(argument.places.size(), "");
        newArguments.push_back(argument);
        std::vector<DishasCell> cells;
        // Along the first argument the source is the row r; along the second it is the column r,
        // one cell from each row.
        const size_t count = a == 0 ? table.entries[r].size() : table.entries.size();
        for (size_t c = 0; c < count; ++c) {
            const DishasCell& from = a == 0 ? table.entries[r][c] : table.entries[c][r];
            cells.emplace_back();
            if (!filledCell(from, table.numbers[2], static_cast<int>(sign), offset, cells.back(), why)) return false;
        }
        newCells.push_back(std::move(cells));
    }
    // The refusals all lie above this point. For the first argument a whole row is appended; for
    // the second each row grows by one cell, so the rows stay equally long.
    for (size_t k = 0; k < made.size(); ++k) {
        arguments.push_back(newArguments[k]);
        if (a == 0)
            table.entries.push_back(newCells[k]);
        else
            for (size_t row = 0; row < table.entries.size(); ++row) table.entries[row].push_back(newCells[k][row]);
    }
    // One order serves both the arguments and the entries, which keeps each value beside its
    // argument.
    const std::vector<size_t> order = upwardOrder(all);
    reorder(arguments, order);
    if (a == 0)
        reorder(table.entries, order);
    else
        for (std::vector<DishasCell>& row : table.entries) reorder(row, order);
    return true;
}

// A refusal does not fail the reading: the table stays as it was, the reason goes to the notes,
// and the next symmetry is still tried.
void applySymmetry(const Json& s, DishasTable& table) {
    std::string why;
    if (!applied(s, table, why)) table.notes.push_back("a symmetry (" + dumped(s) + ") is not applied: " + why);
}

constexpr int kDeepestNesting = 100;  // a table content nests a few levels; the json is written and copied recursively

// The deepest nesting of arrays and objects in a json text, its strings skipped.
int nestingOf(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

// A cheap test that parses nothing: the key may stand anywhere in the text, so a yes is a hint and
// readDishas still has to decide.
bool looksLikeDishas(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{' &&
           text.find("\"source_value_original\"") != std::string_view::npos;
}

// The table should come in empty, because arguments, entries and notes are appended to it. After a
// false result it may be partly filled and should be dropped.
bool readDishas(std::string_view text, DishasTable& table, std::string& why) {
    // Measured on the raw text before the parse, so that a text nested too deeply never becomes a
    // JSON value.
    if (nestingOf(text) > kDeepestNesting) {
        why = "nested deeper than " + std::to_string(kDeepestNesting) + " levels";
        return false;
    }
    // With exceptions turned off, a malformed text gives a discarded value instead of throwing.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    const auto values = j.find("source_value_original");
    if (values == j.end() || !values->is_object() || !values->contains("args") || !values->contains("entry") ||
        !(*values)["args"].is_object()) {
        why = "no source_value_original with its args and entry";
        return false;
    }
    const Json& args = (*values)["args"];
    const Json& entry = (*values)["entry"];
    // The mere presence of argument2 makes a table of two arguments, whatever it holds.
    table.argumentCount = args.contains("argument2") ? 2 : 1;
    for (int c = 0; c < 3; ++c) {
        DishasNumbers& n = table.numbers[c];
        const std::string name = kColumnNames[c];
        // Without these members a column counts as sexagesimal with no fractional places.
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
    // Entries are matched to arguments by position alone, so the counts must agree; code further
    // on indexes one by the other.
    if (!entry.is_array() || entry.size() != table.arguments[0].size()) {
        why = "entry does not hold one item for each value of argument1";
        return false;
    }
    for (const Json& item : entry) {
        std::vector<DishasCell> row;
        if (table.argumentCount == 1) {
            // With one argument each entry is a single cell, kept as a row of one so that both
            // shapes share the same loops.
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
    if (const auto symmetries = j.find("symmetries"); symmetries != j.end() && symmetries->is_array()) {
        // The declared list is kept whole, those that could not be applied included, so writing
        // gives it back. Symmetries run only now because they need the complete entries.
        table.symmetries = dumped(*symmetries);
        for (const Json& s : *symmetries)
            if (s.is_object()) applySymmetry(s, table);
    }
    // Erasing ends the life of what values, args and entry refer to, so it has to follow their
    // last use. What remains is kept as text for writeDishas.
    j.erase("source_value_original");
    table.members = dumped(j);
    return true;
}

// An empty text means failure with the reason in why, while a missing value is "-" and no failure.
// Most types need no arithmetic here, so digits and leading zeros appear as written.
std::string dishasValueText(const DishasCell& cell, const DishasNumbers& numbers, std::string& why) {
    ReadPlaces p;
    if (!readPlaces(cell, p, why)) return "";
    if (p.missing) return "-";
    const std::vector<std::string>& places = p.digits;
    const int count = static_cast<int>(places.size());
    const int fractional = numbers.fractionalPlaces;
    if (fractional > count) {
        why = std::to_string(count) + " places where " + std::to_string(fractional) + " are fractional";
        return "";
    }
    const std::string& type = numbers.type;
    if (type == "historical" || type == "temporal") return placedText(p, numbers, why);
    const int whole = count - fractional;
    const bool decimal = type == "decimal";
    if (!decimal && type != "sexagesimal" && type != "floating sexagesimal" && type != "integer and sexagesimal") {
        why = unreadType(type);
        return "";
    }
    if (type == "integer and sexagesimal" && whole > 1) {
        why = "an integer and sexagesimal value of " + std::to_string(whole) + " integer places";
        return "";
    }
    std::string text = p.negative ? "-" : "";
    for (int i = 0; i < whole; ++i) text += (i ? (decimal ? "" : ",") : "") + places[static_cast<size_t>(i)];
    if (whole == 0) text += "0";
    // The mark also follows several integer places without a fraction: sexagesimal 1 15 gives
    // "1,15;", while a single 75 gives "75". A value that is all fraction gets a "0" before its
    // mark.
    if (fractional > 0 || whole > 1) text += decimal ? "." : ";";
    for (int i = whole; i < count; ++i) text += (i > whole && !decimal ? "," : "") + places[static_cast<size_t>(i)];
    return text;
}

// Takes a sexagesimal text apart at ";" and ",". With two fractional places, "-1,15;3" gives "-1",
// "15", "03", "00".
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
    // The loop above pushes one place at least, even for an empty text, so front() exists.
    if (negative) places.front() = "-" + places.front();
    std::vector<std::string> fraction;
    if (mark != std::string::npos) {
        const std::string rest = body.substr(mark + 1);
        // The position may equal the length, so that a fraction ending in a comma gives one more,
        // empty place; it is padded to "00" below.
        for (size_t at = 0; at <= rest.size() && !rest.empty();) {
            const size_t comma = rest.find(',', at);
            fraction.push_back(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
    }
    // Gives the fraction exactly the column's number of places: short ones are filled with zeros,
    // and longer ones are cut off without rounding. The number must not be negative.
    fraction.resize(static_cast<size_t>(fractionalPlaces), "0");
    for (std::string& place : fraction)
        if (place.size() < 2) place.insert(0, 2 - place.size(), '0');
    places.insert(places.end(), fraction.begin(), fraction.end());
    return places;
}

// Writes tab-separated lines, the argument first and then its entries; two arguments add a heading
// line with the second argument's values.
std::string dishasCompareText(const DishasTable& table) {
    std::string why;
    const auto written = [&](const DishasCell& cell, const DishasNumbers& numbers) {
        why.clear();
        std::string text = dishasValueText(cell, numbers, why);
        if (!text.empty()) return text;
        // A value that cannot be read is shown by its raw places with the reason in brackets, so
        // it still takes up its column.
        text = joined(cell.places, " ");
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

// The notes on symmetries not applied come first, then those of the cells row by row, and last a
// single line listing the filled places, gathered on the way so that a large symmetry does not
// give a note for each cell.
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

// The letters keep the order a, c, s, f: a suggested cell with apparatus gives "{as}", and a cell
// with nothing to tell gives an empty text.
std::string dishasCellMark(const DishasCell& cell) {
    std::string letters;
    if (std::any_of(cell.apparatus.begin(), cell.apparatus.end(), [](const std::string& a) { return !a.empty(); }))
        letters += 'a';
    if (!cell.comment.empty()) letters += 'c';
    if (cell.suggested) letters += 's';
    if (cell.filled) letters += 'f';
    return letters.empty() ? "" : "{" + letters + "}";
}

// Holds what is said about a cell but not its places; unlike cellJson it tells whether the cell
// was filled.
std::string dishasCellJson(const DishasCell& cell) {
    Json j;
    j["comment"] = cell.comment;
    j["suggested"] = cell.suggested;
    j["critical_apparatus"] = cell.apparatus;
    j["filled"] = cell.filled;
    return dumped(j);
}

DishasCell dishasCell(const std::string& text, int fractionalPlaces) {
    DishasCell cell;
    // A "-" gives a cell without places, which readPlaces takes as missing, so dishasValueText
    // shows it as "-" again.
    if (text != "-") cell.places = dishasPlaces(text, fractionalPlaces);
    cell.apparatus.assign(cell.places.size(), "");
    return cell;
}

// One cell with two integer places is enough to make the column sexagesimal, since the other type
// allows a single one: 1,15;30 with one fractional place has 3 - 1 = 2.
std::string dishasTypeOf(const std::vector<DishasCell>& cells, int fractionalPlaces) {
    for (const DishasCell& cell : cells)
        if (static_cast<int>(cell.places.size()) - fractionalPlaces > 1) return "sexagesimal";
    return "integer and sexagesimal";
}

std::string writeDishas(const DishasTable& table) {
    // Members that do not parse, such as those of a table not read from a file, give way to an
    // empty object.
    Json j = Json::parse(table.members, nullptr, false);
    if (!j.is_object()) j = Json::object();
    // Filled arguments are left out because the symmetries are written too: on the next reading
    // they would fill the same arguments, find them taken and be refused.
    const auto kept = [](const std::vector<DishasCell>& cells) {
        Json list = Json::array();
        for (const DishasCell& cell : cells)
            if (!cell.filled) list.push_back(cellJson(cell));
        return list;
    };
    Json args = Json::object(), entry = Json::array();
    for (int a = 0; a < table.argumentCount; ++a) args[kColumnNames[a]] = kept(table.arguments[a]);
    for (size_t r = 0; r < table.entries.size(); ++r) {
        // The rows and columns of filled arguments are skipped just as kept skips the arguments,
        // so the counts still agree as readDishas demands.
        if (r < table.arguments[0].size() && table.arguments[0][r].filled) continue;
        if (table.argumentCount == 1) {
            entry.push_back(cellJson(table.entries[r].front()));
            continue;
        }
        Json row = Json::array();
        for (size_t c = 0; c < table.entries[r].size(); ++c)
            if (c >= table.arguments[1].size() || !table.arguments[1][c].filled) row.push_back(cellJson(table.entries[r][c]));
        entry.push_back(row);
    }
    j["source_value_original"] = Json{{"args", args}, {"entry", entry}};
    for (int c = 0; c < 3; ++c) {
        // A table of one argument writes no members for a second one.
        if (c == 1 && table.argumentCount == 1) continue;
        const std::string name = kColumnNames[c];
        const DishasNumbers& n = table.numbers[c];
        // These replace the values carried over in members, so changes made to the table's numbers
        // win over what was read.
        j[name + "_type_of_number"] = n.type;
        j[name + "_significant_fractional_place"] = std::to_string(n.fractionalPlaces);
        j[name + "_number_unit"] = n.unit;
        if (c < 2) j[name + "_name"] = n.name;
    }
    if (!j.contains("entry_number_of_cell")) j["entry_number_of_cell"] = "1";
    const Json symmetries = Json::parse(table.symmetries, nullptr, false);
    // Text that is not a list of symmetries is written as an empty list.
    j["symmetries"] = symmetries.is_array() ? symmetries : Json::array();
    // What kanon's reader asks of every table content: its edition and type, here none.
    if (!j.contains("edited_text")) j["edited_text"] = Json::object();
    if (!j.contains("table_type")) j["table_type"] = Json{{"id", "0"}};
    return dumped(j, 4) + "\n";
}

}  // namespace talmorix
