#include "drivers/PlainBootLoader.h"

#include "device/Callback.h"
#include "device/JvCommands.h"
#include "device/JvDevice.h"
#include "device/UpdateErrorCode.h"
#include "device/streamio/IoStream.h"
#include "drivers/ServiceStrings.h"
#include "drivers/UpdateProgress.h"
#include "drivers/UpdateTiming.h"
#include "platform/base/Clock.h"
#include "platform/base/FileException.h"
#include "platform/res/StringTable.h"
#include "resources/ResourceIds.h"

namespace Device {
namespace {

constexpr BYTE kSwitchRequest = 210;
constexpr BYTE kSwitchArgument = 1;
constexpr int kPlainEntryBurst = 5;

}  // namespace

void CPlainBootLoader::TakeIdentity(const CIdentityReply&) {
  if (m_info.serialNumber == CString(u"-")) m_info.serialNumber = m_defaultSerial;
}

bool CPlainBootLoader::QueryBootloaderIdentity(CJvCommands* commands, CString& text) {
  if (!commands || !commands->GetStream()) return false;
  try {
    commands->GetStream()->Flush();
    commands->GetStream()->Purge();
  } catch (const CFileException&) {
    return false;
  }
  return CServiceStrings::Send(commands, CServiceStrings::kBootLoaderCommand, CServiceStrings::kAccepted) &&
         CServiceStrings::ReadIdentity(commands, text);
}

int CPlainBootLoader::Init(CJvDevice& device, CJvCommands* commands, CCallback* callback) {
  StreamIO::CIoStream* stream = commands ? commands->GetStream() : nullptr;
  if (!stream) return eUpdateNotAttached;
  int readTimeout = 0, writeTimeout = 0;
  if (!stream->GetTimeouts(readTimeout, writeTimeout)) return eUpdateCommunication;
  if ((readTimeout < kUpdateMinimumTimeoutMs || writeTimeout < kUpdateMinimumTimeoutMs) &&
      !stream->SetTimeouts(kUpdateMinimumTimeoutMs, kUpdateMinimumTimeoutMs))
    return eUpdateCommunication;
  if (m_mode != kBootLoaderMode) {
    BYTE buffer[1] = {kSwitchArgument};
    if (device.BinaryRequest(kSwitchRequest, 1, buffer, sizeof buffer, kBootLoaderSwitchTimeoutMs) >=
        CJvCommands::kFirstStatus)
      return eUpdateModeChange;
    for (int i = 0; i < kPlainEntryBurst; ++i) {
      Sleep(kBootLoaderEntryPauseMs);
      if (!CServiceStrings::Send(commands, CServiceStrings::kEnterBootLoader, CServiceStrings::kNoEcho))
        return eUpdateModeChange;
    }
    m_mode = kBootLoaderMode;
  }
  if (callback) callback->OnStatusText(ResString(IDS_ERASE_MEMORY) + device.GetStepSuffix());
  ReportEraseProgress(callback, 0);
  if (!CServiceStrings::Send(commands, CServiceStrings::kBootLoaderCommand, CServiceStrings::kAccepted))
    return eUpdateCommunication;
  if (!stream->GetTimeouts(readTimeout, writeTimeout)) return eUpdateCommunication;
  if (!stream->SetTimeouts(CJvCommands::kEraseTimeoutMs, CJvCommands::kEraseTimeoutMs))
    return eUpdateCommunication;
  // An accepted erase keeps the long time-outs for the programming that follows.
  if (!CServiceStrings::Send(commands, CServiceStrings::kErase, CServiceStrings::kEraseEcho)) {
    stream->SetTimeouts(readTimeout, writeTimeout);
    return eUpdateCommunication;
  }
  ReportEraseProgress(callback, 100);
  return eUpdateOk;
}

bool CPlainBootLoader::Leave(CJvCommands* commands) {
  if (!CServiceStrings::Send(commands, CServiceStrings::kBootLoaderCommand, CServiceStrings::kAccepted) ||
      !CServiceStrings::Send(commands, CServiceStrings::kLeave, CServiceStrings::kLeaveEcho))
    return false;
  m_mode = kApplicationMode;
  return true;
}

}  // namespace Device
