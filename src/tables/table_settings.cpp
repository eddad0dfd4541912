#include "tables/table_settings.h"

namespace talmorix {

std::string describeSettings(const TableSettings& settings) {
    std::string line = "keys \"" + settings.keys + "\", mode " + std::string(1, modeLetter(settings.mode)) + ", radius " +
                       std::to_string(settings.radius) + ", " +
                       (settings.unit == AngleUnit::radians ? "radians" : "degrees");
    for (const MemorySetting& m : settings.memory) line += ", memory " + std::to_string(m.field) + " = " + m.text;
    if (settings.places == kAllPlaces)
        line += ", all places";
    else
        line += ", " + std::to_string(settings.places) + (settings.places == 1 ? " place" : " places");
    line += settings.cut == PlaceCut::round ? ", rounded" : ", truncated";
    if (settings.eachPlaces != kAllPlaces)
        line += std::string(", each step ") + (settings.eachCut == PlaceCut::round ? "rounded" : "truncated") +
                " after place " + std::to_string(settings.eachPlaces);
    if (!settings.method.empty()) line += ", " + settings.method;
    return line;
}

}  // namespace talmorix
