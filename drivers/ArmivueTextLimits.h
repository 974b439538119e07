#pragma once
// The largest values the Armivue data-file text carries: its reader takes larger ones as no
// number, or refuses the file for them.

namespace Device {

inline constexpr int kArmivueMaxRawDefault = 100;
inline constexpr int kArmivueMaxCorrection = 150;
inline constexpr int kArmivueMaxObjectNumber = 500;
// What an object number that is no number up to the largest one reads as.
inline constexpr int kArmivueNoObjectNumber = -1;

}  // namespace Device
