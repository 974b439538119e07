#pragma once
// The texts that the settings store's refusal notice told while this lives.

#include <vector>

#include "platform/registry/RegistryStore.h"

class CToldRefusals {
 public:
  CToldRefusals() {
    SetRegStoreRefusalNotice([this](const CString& text) {
      texts.push_back(text);
      // Told with the store let go: the notice may read it (and finds nothing there).
      storeReadable = !RegKeyExists(u"Software");
    });
  }
  ~CToldRefusals() { SetRegStoreRefusalNotice({}); }
  CToldRefusals(const CToldRefusals&) = delete;
  CToldRefusals& operator=(const CToldRefusals&) = delete;

  std::vector<CString> texts;
  bool storeReadable = false;
};
