#pragma once
// The members of a JSON object, as the web services answer with them.

#include "platform/base/String.h"

// The value of the object's own member `name` when it is a string; false when the text is no
// JSON object (a JSON text of another kind, or no JSON text at all), when the object has no
// such member (one of an object inside it does not count) or when its value is no string. Of
// a member given twice, the last one counts.
bool FindJsonStringMember(const CString& json, const char* name, CString& value);
