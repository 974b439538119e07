/*
 * Appends the store's refusal text to a failed write's report, after a blank line, when there is
 * one.
 */
#include "appbase/SettingsWriteFailure.h"

#include "platform/registry/RegistryStore.h"

CString WithSettingsFolderRefusal(const CString& report) {
  const CString refusal = RegStoreRefusalText();
  if (refusal.IsEmpty()) return report;
  return report + u"\n\n" + refusal;
}
