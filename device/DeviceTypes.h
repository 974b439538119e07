#pragma once
// Instrument type numbers, device codes and port kinds of the device library.

namespace Device {

// Numbers without a class (11, 12, 15, 16, 19, 23 and above) make no device.
enum NTypes : int {
  eTypeDurimo3Se = 0,
  eTypeLumovet = 1,
  eTypeHallek = 2,
  eTypeArmiSmart = 3,
  eTypePaperHallek = 4,
  eTypeCalvera2 = 5,
  eTypeSondrelLab = 6,
  eTypeOhmira = 7,
  eTypeTintara = 8,
  eTypeVexalon = 9,
  eTypePlatform = 10,
  eTypeTestBox = 13,
  eTypeRockHallek = 14,
  eTypeDurimoDID = 17,
  eTypeUsMc = 18,
  eTypeHallekLive = 20,
  eTypeUCILive = 21,
  eTypeHumilo = 22,
  eTypeNone = 23,
};

// The code that an instrument of each type reports for itself, in the top byte of its identity
// signature; a class's identify compares it. The Humilo reports none and identifies otherwise.
enum NDeviceCodes : int {
  eCodeHumilo = 0,
  eCodeDurimo3Se = 3,
  eCodeLumovet = 4,
  eCodeHallek = 5,
  eCodeArmiSmart = 6,
  eCodePaperHallek = 7,
  eCodeCalvera2 = 8,
  eCodeSondrelLab = 9,
  eCodeOhmira = 10,
  eCodeTintara = 11,
  eCodeVexalon = 12,
  eCodePlatform = 13,
  eCodeTestBox = 16,
  eCodeRockHallek = 17,
  eCodeDurimoDID = 22,
  eCodeUsMc = 23,
  eCodeHallekLive = 26,
  eCodeUCILive = 27,
};

// Port kinds; a port mask is an OR of these.
enum NPorts : int {
  ePortNone = 0,
  ePortSerial = 1,
  ePortUsb = 2,
  ePortIp = 4,
};

}  // namespace Device
