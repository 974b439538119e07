/*
 * Implements the boot loader steps the Ohmira and the Tintara share: replacing a "-" serial with
 * the default one, reading the boot loader identity, switching and erasing at update start, and
 * leaving for the application. Leave is the only step here that sets m_mode.
 */
#include "drivers/PlainBootLoader.h"

#include "device/JvCommands.h"
#include "device/UpdateErrorCode.h"
#include "device/streamio/IoStream.h"
#include "drivers/ServiceStrings.h"
#include "drivers/UpdateProgress.h"
#include "platform/base/FileException.h"

namespace Device {
namespace {

constexpr BYTE kSwitchRequest = 210;
constexpr BYTE kSwitchArgument = 1;
constexpr int kPlainEntryBurst = 5;

}  // namespace

void CPlainBootLoader::TakeIdentity(const CIdentityReply&) {
  // Only a serial reported as "-" is replaced; no other part of the reply is read here.
  if (m_info.serialNumber == CString(u"-")) m_info.serialNumber = m_defaultSerial;
}

bool CPlainBootLoader::QueryBootloaderIdentity(CJvCommands* commands, CString& text) {
  if (!commands || !commands->GetStream()) return false;
  // Flush and purge may throw CFileException, which ends the query with false instead of
  // propagating.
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
  const int started =
      StartUpdate(device, commands, callback, {kSwitchRequest, true, kSwitchArgument, kPlainEntryBurst});
  // Any code from StartUpdate other than eUpdateOk is returned unchanged.
  if (started != eUpdateOk) return started;
  StreamIO::CIoStream* stream = commands->GetStream();
  int readTimeout = 0, writeTimeout = 0;
  if (!CServiceStrings::Send(commands, CServiceStrings::kBootLoaderCommand, CServiceStrings::kAccepted))
    return eUpdateCommunication;
  if (!stream->GetTimeouts(readTimeout, writeTimeout)) return eUpdateCommunication;
  if (!stream->SetTimeouts(CJvCommands::kEraseTimeoutMs, CJvCommands::kEraseTimeoutMs))
    return eUpdateCommunication;
  // An accepted erase keeps the long time-outs for the programming that follows.
  if (!CServiceStrings::Send(commands, CServiceStrings::kErase, CServiceStrings::kEraseEcho)) {
    // After a failed erase the previous time-outs are restored.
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
  // m_mode changes only after both commands were echoed.
  m_mode = kApplicationMode;
  return true;
}

}  // namespace Device
