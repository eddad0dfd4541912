// The stored sexagesimal constants, digit for digit as the program keeps them.
#pragma once

#include <initializer_list>

#include "sexagesimal/sexagesimal_number.h"

namespace talmorix {

// Builds a positive constant from its integer places (highest first, ending
// with place 0) and its fractional places from place 1 on.
constexpr SexagesimalNumber sexFromPlaces(std::initializer_list<int> integerPlaces,
                                          std::initializer_list<int> fraction = {}) {
    SexagesimalNumber x{};
    int i = 1 - static_cast<int>(integerPlaces.size());
    for (int d : integerPlaces) x.place(i++) = static_cast<int16_t>(d);
    i = 1;
    for (int d : fraction) x.place(i++) = static_cast<int16_t>(d);
    return x;
}

inline constexpr SexagesimalNumber sexZero = sexFromPlaces({0});
inline constexpr SexagesimalNumber sexOne = sexFromPlaces({1});
inline constexpr SexagesimalNumber sexTwo = sexFromPlaces({2});
inline constexpr SexagesimalNumber sexPiOver8 =
    sexFromPlaces({0}, {23, 33, 43, 0, 5, 55, 44, 8, 25, 37, 12, 2, 12, 53, 4});
inline constexpr SexagesimalNumber sexPiOver4 =
    sexFromPlaces({0}, {47, 7, 26, 0, 11, 51, 28, 16, 51, 14, 24, 4, 25, 46, 7});
inline constexpr SexagesimalNumber sexThreePiOver8 =
    sexFromPlaces({1}, {10, 41, 9, 0, 17, 47, 12, 25, 16, 51, 36, 6, 38, 39, 11});
inline constexpr SexagesimalNumber sexPiOver2 =
    sexFromPlaces({1}, {34, 14, 52, 0, 23, 42, 56, 33, 42, 28, 48, 8, 51, 32, 15});
inline constexpr SexagesimalNumber sexPi =
    sexFromPlaces({3}, {8, 29, 44, 0, 47, 25, 53, 7, 24, 57, 36, 17, 43, 4, 29});
inline constexpr SexagesimalNumber sexThreePiOver2 =
    sexFromPlaces({4}, {42, 44, 36, 1, 11, 8, 49, 41, 7, 26, 24, 26, 34, 36, 44});
inline constexpr SexagesimalNumber sexTwoPi =
    sexFromPlaces({6}, {16, 59, 28, 1, 34, 51, 46, 14, 49, 55, 12, 35, 26, 8, 58});
inline constexpr SexagesimalNumber sexDegreesPerRadian =
    sexFromPlaces({57}, {17, 44, 48, 22, 29, 22, 22, 7, 32, 46, 14, 58, 15, 20, 18});
// Ends in 22, one unit above the correctly rounded value (…,54,21 with 29,42
// after it); kept as stored.
inline constexpr SexagesimalNumber sexRadiansPerDegree =
    sexFromPlaces({0}, {1, 2, 49, 54, 40, 15, 48, 37, 42, 28, 19, 12, 5, 54, 22});
inline constexpr SexagesimalNumber sex360 = sexFromPlaces({6, 0});
inline constexpr SexagesimalNumber sex10000 = sexFromPlaces({2, 46, 40});

// Places 16 to 21 of 2π, held in places 1 to 6; only the reduction of angles
// uses them.
inline constexpr SexagesimalNumber sexTwoPiContinuation =
    sexFromPlaces({0}, {14, 20, 7, 22, 35, 45});

constexpr int kTangentTableSize = 6;
// tan 11°15', tan 33°45', tan 56°15', tan 78°45', 1 + √2 (tan 67°30'),
// √2 − 1 (tan 22°30'), in this order.
inline constexpr SexagesimalNumber TangentTable[kTangentTableSize] = {
    sexFromPlaces({0}, {11, 56, 5, 4, 16, 52, 27, 55, 9, 58, 39, 26, 7, 53, 50}),
    sexFromPlaces({0}, {40, 5, 26, 35, 8, 50, 45, 46, 7, 2, 55, 54, 59, 45, 56}),
    sexFromPlaces({1}, {29, 47, 46, 50, 41, 2, 55, 15, 48, 0, 38, 36, 8, 38, 36}),
    sexFromPlaces({5}, {1, 38, 25, 19, 49, 4, 37, 24, 50, 56, 22, 7, 16, 46, 30}),
    sexFromPlaces({2}, {24, 51, 10, 7, 46, 6, 4, 44, 50, 28, 51, 20, 34, 26, 20}),
    sexFromPlaces({0}, {24, 51, 10, 7, 46, 6, 4, 44, 50, 28, 51, 20, 34, 26, 20}),
};

}  // namespace talmorix
