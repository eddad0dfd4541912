/*
 * Builds the one-line description of a computation from its settings. describeSettings joins the
 * parts in a fixed order, takes the places part from placesDescription, and leaves out the
 * optional parts whose settings hold their unset value.
 */
#include "tables/table_settings.h"

namespace talmorix {

std::string placesDescription(const TableSettings& settings, TableUse use) {
    // For kAllPlaces this text reads "-1 places", so both returns below test for that value before
    // they use it.
    const std::string cut = std::to_string(settings.places) + (settings.places == 1 ? " place" : " places");
    if (use == TableUse::computing) return settings.places == kAllPlaces ? "all places" : cut;
    const std::string compared = "each at its table value's places";
    return settings.places == kAllPlaces ? compared : cut + ", then " + compared;
}

std::string describeSettings(const TableSettings& settings, TableUse use) {
    std::string line = "keys \"" + settings.keys + "\", mode " + std::string(1, modeLetter(settings.mode)) + ", radius " +
                       std::to_string(settings.radius) + ", " +
                       (settings.unit == AngleUnit::radians ? "radians" : "degrees");
    for (const MemorySetting& m : settings.memory) line += ", memory " + std::to_string(m.field) + " = " + m.text;
    if (settings.secondField >= 0) line += ", second argument in memory " + std::to_string(settings.secondField);
    line += ", " + placesDescription(settings, use);
    line += settings.cut == PlaceCut::round ? ", rounded" : ", truncated";
    // The std::string is needed here, since + cannot join two character pointers.
    if (settings.eachPlaces != kAllPlaces)
        line += std::string(", each step ") + (settings.eachCut == PlaceCut::round ? "rounded" : "truncated") +
                " after place " + std::to_string(settings.eachPlaces);
    if (!settings.method.empty()) line += ", " + settings.method;
    return line;
}

}  // namespace talmorix
