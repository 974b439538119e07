#pragma once
// The settings value that both calibration dialogs keep the ZD-2's serial port number in, under
// the settings key; 0 searches every serial port.

inline constexpr char16_t kPortNumberSetting[] = u"VexaPortNum";
