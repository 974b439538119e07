#pragma once
// What the sign-in reads from the cloud service's answers, which are JSON texts. The token is
// read as JSON. The error answers are written without blanks, and they are read by looking for
// marks in the text: a key, then the first colon directly followed by a double quote after it,
// and the value up to the next double quote.

#include "platform/base/String.h"

// The string value of the answer's own "access_token" member, its escapes decoded; false when
// the answer is no JSON object or has no such string, when the string is empty, or when it
// holds a control character (which would end the request header it goes into) or a character
// that stands for bytes that were not UTF-8.
bool FindAccessToken(const CString& answer, CString& token);
// True when the answer holds "status":"error","code": exactly so, which marks an error answer.
bool IsErrorAnswer(const CString& answer);
// The value after the first occurrence of "code"; empty when there is none.
CString FindErrorCode(const CString& answer);
// The value of "error_description", unescaped; false when the answer has none.
bool FindErrorDescription(const CString& answer, CString& description);
// A description that begins with "\u" is rebuilt from its escapes alone: each "\u" and up to
// four hexadecimal digits after it give one character, a "\u" without a digit gives nothing,
// and every other character is dropped. Any other description stays as it is.
CString UnescapeDescription(const CString& text);
