/*
 * Wraps the per-user settings store for one key. Reads pass the store's results through. Each
 * refused write goes through Failed, which tells the user unless the store already has, and
 * returns false.
 */
#include "appbase/Registry.h"

#include "platform/registry/RegistryStore.h"
#include "platform/ui/MessageBox.h"

bool CRegistry::Failed() {
  // The user was told why the settings folder is refused or cannot be written, once for all of
  // its values.
  if (RegStoreRefusalWasTold()) return false;
  MessageBox(nullptr, u"Failed to write a value to the registry.", u"ZD-Zedo", MB_OK | MB_ICONERROR);
  return false;
}

bool CRegistry::ReadDWORD(const CString& name, DWORD& value) const {
  return bool(RegGetDword(m_strKey, name, value));
}

bool CRegistry::ReadBool(const CString& name, bool& flag) const {
  DWORD value = 0;
  if (!ReadDWORD(name, value)) return false;
  // Any stored value other than 1, such as 2, reads as false.
  flag = value == 1;
  return true;
}

bool CRegistry::ReadString(const CString& name, CString& text) const {
  CString value;
  if (!RegGetString(m_strKey, name, value) || value.GetLength() > kMaxString) return false;
  // The length check comes first, so an over-long value leaves text unchanged and returns false.
  if (!value.IsEmpty()) text = value;
  return true;
}

bool CRegistry::WriteDWORD(const CString& name, DWORD value) {
  // Failed always returns false, so this is false exactly when the store refused the write.
  return RegSetDword(m_strKey, name, value) || Failed();
}

bool CRegistry::WriteBool(const CString& name, bool flag) { return WriteDWORD(name, flag ? 1 : 0); }

bool CRegistry::WriteValues(const std::vector<SRegValue>& values) {
  return RegSetValues(m_strKey, values) || Failed();
}

bool CRegistry::WriteString(const CString& name, const CString& text) {
  // A missing key is reported as success with nothing written.
  if (!RegKeyExists(m_strKey)) return true;
  if (text.GetLength() > kMaxString) return Failed();
  return RegSetString(m_strKey, name, text) || Failed();
}
