/*
 * Formats one line of progress, taking the mean speed so far as the speed to come: 50 of 200 after
 * 10 seconds fills 7 of the 30 marks and shows 5/s and "0:30 left".
 */
#include "tables/progress_text.h"

#include <cstdio>

namespace talmorix {

namespace {

constexpr int kBarWidth = 30;

std::string minutesAndSeconds(double seconds) {
    // Rounds to the nearest second before splitting, so 89.6 gives "1:30".
    const long long whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

}  // namespace

std::string progressLine(long long done, long long total, double seconds, const char* what) {
    // A total of zero counts as finished, which avoids the division. `done` must lie between 0 and
    // `total`, because both parts of the bar become unsigned lengths.
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    const int filled = static_cast<int>(share * kBarWidth);
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kBarWidth - filled), '.');
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    char text[160];
    std::snprintf(text, sizeof text, "[%s] %lld/%lld %s, %.0f/s, ", bar.c_str(), done, total, what, rate);
    // Without a rate there is nothing to divide by, so the time is unknown.
    const std::string left = rate > 0 ? minutesAndSeconds(static_cast<double>(total - done) / rate) : "?";
    return text + left + " left";
}

}  // namespace talmorix
