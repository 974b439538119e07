/*
 * Keeps one HID handle per device path for all probe streams in the process, each with a count of
 * control users and a count of data users, all under one lock. OpenHandle opens a path's handle on
 * first use and hands the same handle to the other kind later; ReleaseHandle closes it once both
 * counts are zero and drops the entry. FindHandle lets a stream check whether the handle it holds
 * is still the one registered. WaitForEvents waits on three named events for close, attach and
 * detach.
 */
#include "device/streamio/UsbHostProbeManager.h"

#include "platform/base/ErrorCodes.h"
#include "platform/base/FileException.h"
#include "platform/base/SystemPath.h"
#include "platform/io/HidBackend.h"
#include "platform/kernel/SyncObject.h"

namespace StreamIO {

CUsbHostProbeManager& CUsbHostProbeManager::Instance() {
  // A function-local static, built on the first call and shared by every stream.
  static CUsbHostProbeManager manager;
  return manager;
}

CUsbHostProbeManager::CUsbHostProbeManager()
    : m_close(false, true, u"VeyCloseEvent"),
      m_detach(false, true, u"HidVey-Detach"),
      m_attach(false, true, u"HidVey-Attach") {}

CUsbHostProbeManager::~CUsbHostProbeManager() {
  // Handles still shared at exit belong to streams that were never closed; release them.
  for (const auto& device : m_devices)
    if (device.handle >= 0) GetHidBackend().Close(device.handle);
}

void CUsbHostProbeManager::WaitForEvents(int& value, DWORD ms) {
  // m_waiters counts concurrent callers. Only a lone waiter resets the attach or detach event, so
  // the event stays set while others still wait on it.
  ++m_waiters;
  // The order of this list fixes the offsets below: 0 close, 1 attach, 2 detach. The close event
  // is never reset here.
  const DWORD result = WaitForObjects({&m_close, &m_attach, &m_detach}, false, ms);
  const bool alone = m_waiters.load() == 1;
  switch (result) {
    case WAIT_OBJECT_0:
      value = eClose;
      break;
    case WAIT_OBJECT_0 + 1:
      value = eAttach;
      if (alone) m_attach.ResetEvent();
      break;
    case WAIT_OBJECT_0 + 2:
      value = eDetach;
      if (alone) m_detach.ResetEvent();
      break;
    default:
      value = eTimeout;
      break;
  }
  --m_waiters;
}

int CUsbHostProbeManager::FindHandle(const std::string& path, int kind, int& index) {
  CSingleLock lock(m_lock);
  // 0xFFFF stays in index when no entry with a live handle has this path.
  index = 0xFFFF;
  for (size_t i = 0; i < m_devices.size(); ++i) {
    const SDeviceData& device = m_devices[i];
    if (device.path != path || device.handle < 0) continue;
    index = int(i);
    const int users = kind == eControl ? device.controlUsers : device.dataUsers;
    // The handle is returned only when this kind has a user; an entry used only by the other kind
    // gives -1 but still sets index.
    return users != 0 ? device.handle : -1;
  }
  return -1;
}

int CUsbHostProbeManager::OpenHandle(const std::string& path, int kind, int& handle) {
  CSingleLock lock(m_lock);
  SDeviceData* device = nullptr;
  for (auto& entry : m_devices)
    if (entry.path == path) device = &entry;
  if (device) {
    int& users = kind == eControl ? device->controlUsers : device->dataUsers;
    // Each kind allows one user per path, so a second control stream on the same path is refused,
    // and the count stays 1.
    if (users != 0) return ERROR_NOT_SUPPORTED;
    users = 1;
    handle = device->handle;
    return 0;
  }
  int opened = -1;
  // A failed open throws before anything is added to the list.
  if (int error = GetHidBackend().Open(path, false, opened)) ThrowFileException(error, FromSystemPath(path));
  SDeviceData entry;
  entry.path = path;
  entry.handle = opened;
  (kind == eControl ? entry.controlUsers : entry.dataUsers) = 1;
  m_devices.push_back(entry);
  handle = opened;
  return 0;
}

void CUsbHostProbeManager::ReleaseHandle(const std::string& path, int kind) {
  int error = 0;
  {
    CSingleLock lock(m_lock);
    for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
      if (it->path != path) continue;
      int& users = kind == eControl ? it->controlUsers : it->dataUsers;
      // The count is lowered only while it is above zero, so an extra release cannot make it
      // negative.
      if (users > 0) --users;
      if (it->controlUsers == 0 && it->dataUsers == 0) {
        // The entry is erased even when closing fails; the error is thrown only after the lock is
        // released.
        if (it->handle >= 0) error = GetHidBackend().Close(it->handle);
        m_devices.erase(it);
      }
      break;
    }
  }
  if (error != 0) ThrowFileException(error, FromSystemPath(path));
}

}  // namespace StreamIO
