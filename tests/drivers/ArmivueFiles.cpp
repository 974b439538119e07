/*
 * Builds Armivue objects, the data-file texts that CArmiSmartDevice writes for them, and damaged
 * copies of those texts for reader tests. ArmivueFileOfFiveReadings gets its text from the driver
 * itself. Replaced and ArmivueTablesEndingEarly then change that text at one place each, and
 * UnreadableNumbers lists such one-number changes with the reading outcome expected for each.
 */
#include "tests/drivers/ArmivueFiles.h"

#include <gtest/gtest.h>

#include <string>

Device::CArmiSmartDevice::TMeas ArmivueObject(BYTE regional, BYTE storageMode) {
  Device::CArmiSmartDevice::TMeas meas;
  meas.version = CVersion(u"1.0");
  meas.name = u"Armivue";
  meas.serialNumber = u"AV-0042";
  meas.softwareVersion = u"1.2.3";
  meas.hardwareIndex = u"B";
  meas.signature = u"06000102";
  meas.regional = regional;
  meas.storageMode = storageMode;
  return meas;
}

CString ArmivueFileOfFiveReadings(BYTE regional) {
  Device::CArmiSmartDevice::TMeas meas =
      ArmivueObject(regional, Device::CArmiSmartDevice::TMeas::kManualStorage);
  meas.rawDefaultDiameter = 17;
  meas.correction = 40;
  meas.objectNumber = 3;
  meas.date = 1768469405;
  meas.readings = {{1, 50, 16}, {2, 60, 20}, {3, 70, 24}, {4, 80, 28}, {5, 90, 32}};
  Device::CArmiSmartDevice device;
  // The first call, without a buffer, gives the length; the second writes into exactly that many
  // characters and must report the same count.
  std::u16string text(size_t(device.WriteDataFile(meas, nullptr, 0)), u'\0');
  EXPECT_EQ(device.WriteDataFile(meas, text.data(), int(text.size())), int(text.size()));
  return CString(text);
}

CString Replaced(CString text, const char16_t* from, const char16_t* to) {
  // Replace returns how many occurrences it changed; any count but one fails the test, with the
  // pattern as the message.
  EXPECT_EQ(text.Replace(from, to), 1) << CString(from).ToUtf8();
  return text;
}

const std::vector<SUnreadableNumber>& UnreadableNumbers() {
  constexpr BYTE kMetricFile = Device::CArmiSmartDevice::TMeas::kMetric;
  constexpr BYTE kInchFile = Device::CArmiSmartDevice::TMeas::kAstmInch;
  // Built once and returned by reference. A bad object number still lets the file be read, with -1
  // and all five readings; every other bad number here refuses the file.
  static const std::vector<SUnreadableNumber> cases = {
      {"object number beyond an int", kMetricFile, u";;;3\r\n", u";;;4294967308\r\n", true, -1, 5},
      {"object number below an int", kMetricFile, u";;;3\r\n", u";;;-4294967284\r\n", true, -1, 5},
      {"object number with letters after it", kMetricFile, u";;;3\r\n", u";;;12abc\r\n", true, -1, 5},
      {"raw diameter beyond an int", kMetricFile, u";24\r\n", u";4294967312\r\n", false, 0, 0},
      {"raw diameter with an exponent", kMetricFile, u";24\r\n", u";1e1\r\n", false, 0, 0},
      {"hexadecimal inch cover", kInchFile, u";1.97 ", u";0x1p1 ", false, 0, 0},
      {"inch cover not a number", kInchFile, u";1.97 ", u";nan ", false, 0, 0},
      {"inch correction not a number", kInchFile, u";;;'0.0\r\n", u";;;'nan\r\n", false, 0, 0},
  };
  return cases;
}

std::vector<SShortTable> ArmivueTablesEndingEarly(BYTE regional) {
  const CString text = ArmivueFileOfFiveReadings(regional);
  // Offset just after the line end before row 3, so Left(third) keeps rows 1 and 2 whole.
  const int third = text.Find(u"\r\n 3    ") + 2;
  EXPECT_GT(third, 2);
  return {{"row 2 numbered 2x", Replaced(text, u"\r\n 2    ", u"\r\n2x    ")},
          {"row 2 without a number", Replaced(text, u"\r\n 2    ", u"\r\n      ")},
          {"row 2 numbered -2", Replaced(text, u"\r\n 2    ", u"\r\n-2    ")},
          {"cut after row 2", text.Left(third)},
          {"cut inside row 3", text.Left(third + 24)}};
}
