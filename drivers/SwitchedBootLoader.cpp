/*
 * Tracks the state of a boot loader that service strings switch between off and two, and runs the
 * update steps on it. m_state mirrors the instrument's state: the base's hooks set it when the
 * application answers or the boot loader starts, and every accepted state-two string sets it too.
 * Init starts the update with the switch request and a burst of entry strings, enters state two
 * and erases under widened time-outs. SwitchState then acts on each record, and Leave ends the
 * update from state two.
 */
#include "drivers/SwitchedBootLoader.h"

#include "device/Callback.h"
#include "device/DeviceAbort.h"
#include "device/JvCommands.h"
#include "device/PackageHeader.h"
#include "device/UpdateErrorCode.h"
#include "device/streamio/IoStream.h"
#include "drivers/IdentityReply.h"
#include "drivers/ServiceStrings.h"
#include "drivers/UpdateProgress.h"
#include "platform/res/StringTable.h"
#include "resources/ResourceIds.h"

namespace Device {
namespace {

// Number of entry strings in the burst; passed as the last start setting.
constexpr int kSwitchedEntryBurst = 15;
// A bit in the record's mode byte that tells SwitchState to leave the state as it is.
constexpr BYTE kNoStateChange = 0x08;

}  // namespace

void CSwitchedBootLoader::OnApplicationAnswered() {
  // Moves only from off to two; any other state is kept.
  if (m_state == kStateOff) m_state = kStateTwo;
}

void CSwitchedBootLoader::OnBootLoaderStarted() { m_state = kStateOff; }

void CSwitchedBootLoader::TakeIdentity(const CIdentityReply& reply) {
  // Without the sixthField option m_sixth stays empty.
  if (m_sixthField) m_sixth = reply.Field(CIdentityReply::kSixth);
}

bool CSwitchedBootLoader::QueryBootloaderIdentity(CJvCommands* commands, CString& text) {
  // When the state is off, state two is switched on just for the read and back off afterwards. If
  // the read fails in between, m_state stays at two.
  const bool turnOn = m_state == kStateOff;
  if (turnOn) {
    if (!CServiceStrings::Send(commands, CServiceStrings::kStateTwoOn, CServiceStrings::kAccepted))
      return false;
    m_state = kStateTwo;
  }
  if (!CServiceStrings::ReadIdentity(commands, text)) return false;
  if (turnOn) {
    if (!CServiceStrings::Send(commands, CServiceStrings::kStateBack, CServiceStrings::kAccepted))
      return false;
    m_state = kStateOff;
  }
  return true;
}

bool CSwitchedBootLoader::EnterBootloaderState(CJvCommands* commands) {
  // Refused unless the base is in boot-loader mode.
  if (m_mode != kBootLoaderMode) return false;
  if (!CServiceStrings::Send(commands, CServiceStrings::kStateTwoOn, CServiceStrings::kAccepted))
    return false;
  m_state = kStateTwo;
  return true;
}

int CSwitchedBootLoader::Init(CJvDevice& device, CJvCommands* commands, CCallback* callback,
                              BYTE switchRequest, int eraseTimeoutMs) {
  const int started = StartUpdate(device, commands, callback, {switchRequest, false, 0, kSwitchedEntryBurst});
  if (started != eUpdateOk) return started;
  StreamIO::CIoStream* stream = commands->GetStream();
  // Saved so that they can be restored after the erase.
  int readTimeout = 0, writeTimeout = 0;
  if (!stream->GetTimeouts(readTimeout, writeTimeout)) return eUpdateCommunication;
  if (!EnterBootloaderState(commands)) return eUpdateModeChange;
  // Both time-outs are widened to the erase time, so the wait for the erase echo can cover the
  // whole erase.
  if (!stream->SetTimeouts(eraseTimeoutMs, eraseTimeoutMs)) return eUpdateCommunication;
  const bool erased = CServiceStrings::Send(commands, CServiceStrings::kErase, CServiceStrings::kEraseEcho);
  // Restored even when the erase failed, before the result is decided.
  const bool restored = stream->SetTimeouts(readTimeout, writeTimeout);
  if (!erased || !restored) return eUpdateCommunication;
  // Only 100 percent is reported, once the erase is done.
  ReportEraseProgress(callback, 100);
  return eUpdateOk;
}

int CSwitchedBootLoader::SwitchState(CJvCommands* commands, CCallback* callback, const CString& stepSuffix,
                                     const SBlockRecord& record) {
  if (!commands || !commands->GetStream()) return eUpdateNotAttached;
  if (IsDeviceThreadAborted()) return eUpdateAborted;
  if (callback) callback->OnStatusText(ResString(IDS_UPDATE_SET_MODE) + stepSuffix);
  // Byte 13 of the record holds the wanted state.
  const BYTE wanted = record.bytes[13];
  if (wanted == m_state || (record.ModeByte() & kNoStateChange)) return eUpdateOk;
  // Only state two can be entered; a wanted off or any other value fails as not attached.
  if (wanted != kStateTwo) return eUpdateNotAttached;
  return EnterBootloaderState(commands) ? eUpdateOk : eUpdateModeChange;
}

bool CSwitchedBootLoader::Leave(CJvCommands* commands) {
  // The leave string is sent from state two, which is entered first when needed.
  if (m_state != kStateTwo && !EnterBootloaderState(commands)) return false;
  return CServiceStrings::Send(commands, CServiceStrings::kLeave, CServiceStrings::kLeaveEcho);
}

}  // namespace Device
