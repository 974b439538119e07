#include "platform/net/JsonMember.h"

#include <nlohmann/json.hpp>
#include <string>

bool FindJsonStringMember(const CString& json, const char* name, CString& value) {
  const std::string text = json.ToUtf8();
  // Without exceptions: a text that is no JSON parses as the discarded value.
  const nlohmann::json object = nlohmann::json::parse(text, nullptr, false);
  if (object.is_discarded() || !object.is_object()) return false;
  const auto member = object.find(name);
  if (member == object.end() || !member->is_string()) return false;
  value = CString::FromUtf8(member->get_ref<const std::string&>());
  return true;
}
