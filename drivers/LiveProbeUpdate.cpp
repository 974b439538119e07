/*
 * Runs the live probe's firmware update along two paths, chosen by whether the package holds a
 * module entry. The module path talks to the module's boot mode with raw texts and a fixed packet.
 * The probe path switches the probe to its boot loader, then sends the boot loader command and the
 * erase. WriteData can append a verification after each part, and Exit returns to the application.
 * The shared CLiveProbeIdentity records the boot-loader or application mode, and InitProbe skips
 * the switch when that mode already says boot loader.
 */
#include "drivers/LiveProbeUpdate.h"

#include <cstring>

#include "device/Callback.h"
#include "device/DeviceAbort.h"
#include "device/JvCommands.h"
#include "device/JvDevice.h"
#include "device/PackageHeader.h"
#include "device/UpdateErrorCode.h"
#include "device/streamio/IoStream.h"
#include "drivers/LiveProbeIdentity.h"
#include "drivers/LiveProbeProtocol.h"
#include "drivers/ServiceStrings.h"
#include "drivers/UpdateProgress.h"
#include "drivers/UpdateTimeouts.h"
#include "drivers/UpdateTiming.h"
#include "platform/base/Clock.h"
#include "platform/res/StringTable.h"
#include "resources/ResourceIds.h"

namespace Device {
namespace {

constexpr int kModuleContent = 12;
constexpr BYTE kProbeSRecordFormat = 0x40;
constexpr BYTE kProbeServiceRecordFormat = 0x50;
constexpr BYTE kToBootLoader = 1;
// Each echo read during the boot loader switch waits only 50 ms, and with five tries the sleeps
// alone add 250 ms.
constexpr int kSwitchReadTimeoutMs = 50;
constexpr int kSwitchTries = 5;
// The module's boot-mode packet and the length of its answer.
constexpr BYTE kModuleBootPacket[] = {0x01, 0x38, 0x00, 0x00, 0xC7, 0xFF, 0x17};
constexpr int kModuleBootAnswer = 15;
constexpr char kVerify[] = "SV030000FC\r\n";

// The echo character is the answer the instrument must give for the send to count. The length
// comes from strlen, so the text must be NUL-terminated.
bool Send(CJvCommands* commands, const char* text, char echo) {
  return commands->SendWithEcho(reinterpret_cast<const BYTE*>(text), int(std::strlen(text)), echo);
}

// Tried once more after a purge.
bool SendTwice(CJvCommands* commands, const char* text, char echo) {
  if (Send(commands, text, echo)) return true;
  // Leftover input is discarded so that the second try does not read the reply meant for the
  // first.
  commands->GetStream()->Purge();
  return Send(commands, text, echo);
}

bool IsOk(CJvCommands* commands, const CString& command) {
  // True only when the command got a reply and that reply reads exactly "ok".
  char reply[kLiveProbeReplySize] = {};
  return commands->TextCommand(command, reply, kLiveProbeReplySize, kLiveProbeWordTimeoutMs) > 0 &&
         std::strcmp(reply, "ok") == 0;
}

int ProbeToBootLoader(CJvCommands* commands) {
  // Only the first payload byte is set, and only that byte is sent. Every caller treats a result
  // at or above kFirstStatus as a failed request.
  BYTE payload[kLiveProbeReplySize] = {kToBootLoader};
  return commands->Request(kLiveProbeRequest, 1, payload, kLiveProbeReplySize, kLiveProbeRequestTimeoutMs);
}

}  // namespace

bool CLiveProbeUpdate::HasModuleEntry(const CPackageHeader& header) {
  for (const SContentEntry& entry : header.m_contents.m_entries)
    if (entry.contentType == kModuleContent) return true;
  return false;
}

int CLiveProbeUpdate::Init(CJvDevice& device, CJvCommands* commands, CCallback* callback,
                           CLiveProbeIdentity& identity, const CPackageHeader& header) {
  // A package with a module entry needs the command link and the stream up front and takes the
  // module path. Any other package goes through the probe's boot loader.
  if (HasModuleEntry(header)) {
    if (!commands || !device.GetStream()) return eUpdateNotAttached;
    if (IsDeviceThreadAborted()) return eUpdateAborted;
    if (callback) callback->OnStatusText(ResString(IDS_UPDATE_INIT));
    return InitModule(commands, identity);
  }
  return InitProbe(device, commands, callback, identity, header);
}

int CLiveProbeUpdate::InitModule(CJvCommands* commands, CLiveProbeIdentity& identity) {
  // Trace: if "BBS" is not answered "ok", a leeb probe gets the switching request. After the pause
  // "BBS" is asked again, and a non-leeb instrument that still fails ends here. A leeb probe still
  // outside boot mode gets "OBTRST" and must answer "ok" to "BMR", then to "BBS" after six
  // seconds.
  bool inBootMode = IsOk(commands, u"BBS");
  if (!inBootMode) {
    if (m_leebProbe && ProbeToBootLoader(commands) >= CJvCommands::kFirstStatus) return eUpdateCommunication;
    Sleep(kLiveProbeRequestTimeoutMs);
    inBootMode = IsOk(commands, u"BBS");
    if (!inBootMode && !m_leebProbe) return eUpdateCommunication;
  }
  if (m_leebProbe) {
    if (!inBootMode) {
      CLiveProbeLink::SendRawText(commands, u"OBTRST");
      if (!IsOk(commands, u"BMR")) return eUpdateCommunication;
      Sleep(6000);
      if (!IsOk(commands, u"BBS")) return eUpdateCommunication;
    }
    CLiveProbeLink::SendRawText(commands, u"ORST");
  }
  Sleep(1000);
  BYTE reply[kLiveProbeReplySize];
  // Succeeds only when exactly 15 bytes come back.
  if (CLiveProbeLink::SendRawBytes(commands, kModuleBootPacket, int(sizeof kModuleBootPacket), reply,
                                   int(sizeof reply)) != kModuleBootAnswer)
    return eUpdateCommunication;
  identity.SetMode(CLiveProbeIdentity::kBootLoaderMode);
  return eUpdateOk;
}

int CLiveProbeUpdate::InitProbe(CJvDevice& device, CJvCommands* commands, CCallback* callback,
                                CLiveProbeIdentity& identity, const CPackageHeader& header) {
  // Any failure of the base init is reported as not attached.
  if (device.CJvDevice::UpdateInit(header) != eUpdateOk) return eUpdateNotAttached;
  StreamIO::CIoStream* stream = device.GetStream();
  if (!stream) return eUpdateNotAttached;
  if (!RaiseToUpdateTimeouts(*stream)) return eUpdateCommunication;
  int readTimeout = 0, writeTimeout = 0;
  // A probe already in boot loader mode skips the switch. The current time-outs are saved first so
  // that the short switching read time-out can be undone.
  if (identity.Mode() != CLiveProbeIdentity::kBootLoaderMode) {
    stream->GetTimeouts(readTimeout, writeTimeout);
    if (ProbeToBootLoader(commands) >= CJvCommands::kFirstStatus) return eUpdateModeChange;
    stream->SetTimeouts(kSwitchReadTimeoutMs, writeTimeout);
    bool switched = false;
    for (int attempt = 0; attempt < kSwitchTries && !switched; ++attempt) {
      Sleep(kSwitchReadTimeoutMs);
      switched = Send(commands, CServiceStrings::kEnterBootLoader, 'B');
    }
    // The time-outs are restored whether or not the switch worked.
    stream->SetTimeouts(readTimeout, writeTimeout);
    if (!switched) return eUpdateModeChange;
    identity.SetMode(CLiveProbeIdentity::kBootLoaderMode);
    // Purging drops stray input left by the failed tries.
    stream->Purge();
  }
  if (callback) {
    callback->OnStatusText(ResString(IDS_ERASE_MEMORY));
    ReportEraseProgress(callback, 0);
  }
  if (!SendTwice(commands, CServiceStrings::kBootLoaderCommand, 'G')) return eUpdateCommunication;
  // The time-outs saved here are put back only when the erase fails, so after a successful erase
  // the erase time-outs stay in force.
  if (!stream->GetTimeouts(readTimeout, writeTimeout)) return eUpdateCommunication;
  if (!stream->SetTimeouts(CJvCommands::kEraseTimeoutMs, CJvCommands::kEraseTimeoutMs))
    return eUpdateCommunication;
  if (!SendTwice(commands, CServiceStrings::kErase, 'E')) {
    stream->SetTimeouts(readTimeout, writeTimeout);
    return eUpdateCommunication;
  }
  ReportEraseProgress(callback, 100);
  return eUpdateOk;
}

int CLiveProbeUpdate::WriteData(CJvCommands* commands, const SBlockRecord& record, int recordsResult) {
  // A failed part write passes its code through unchanged, and without verification the result is
  // returned as is.
  if (recordsResult != eUpdateOk || !m_verifyAfterData) return recordsResult;
  // A part of any other kind sent nothing that could be verified.
  if (record.DataFormat() != kProbeSRecordFormat && record.DataFormat() != kProbeServiceRecordFormat)
    return eUpdateOk;
  return Send(commands, kVerify, 'V') ? eUpdateOk : eUpdateCommunication;
}

int CLiveProbeUpdate::Exit(CJvCommands* commands, CLiveProbeIdentity& identity,
                           const CPackageHeader& header) {
  if (!commands) return eUpdateNotAttached;
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  // For a module package the link gets ResetZedo with a 2000 ms argument and the mode becomes
  // application. A leeb probe then gets the switching request and a two-second pause.
  if (HasModuleEntry(header)) {
    identity.Link().ResetZedo(commands, false, 2000);
    identity.SetMode(CLiveProbeIdentity::kApplicationMode);
    if (m_leebProbe) {
      if (ProbeToBootLoader(commands) >= CJvCommands::kFirstStatus) return eUpdateModeChange;
      Sleep(2000);
    }
    return eUpdateOk;
  }
  // Both boot loader commands must be echoed. Only then does the mode become application, followed
  // by a 500 ms pause.
  if (!Send(commands, CServiceStrings::kBootLoaderCommand, 'G') ||
      !Send(commands, CServiceStrings::kLeave, 'X'))
    return eUpdateCommunication;
  identity.SetMode(CLiveProbeIdentity::kApplicationMode);
  Sleep(500);
  return eUpdateOk;
}

}  // namespace Device
