/*
 * Sends one synchronous HTTPS POST per call to Send, using the URL recorded by Open and the
 * headers collected by SetRequestHeader. Open resets all request and response state and accepts
 * only a synchronous POST to a non-empty URL; until it succeeds, SetRequestHeader and Send return
 * false. Each Send builds a fresh libcurl handle, keeps the response body in m_response and the
 * status in m_status, and leaves both cleared when the transfer fails. GetResponseText decodes the
 * kept body as UTF-8.
 */
#include "platform/net/HttpsRequest.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/base/NamedFile.h"
#include "platform/base/SystemPath.h"

namespace {

// A request that hears nothing for this long fails, as the platform's own request object
// gives up on a silent server.
constexpr long kHttpsConnectTimeoutMs = 60000;
constexpr long kTransferTimeoutMs = 120000;

// curl_global_init must run before the first easy handle; call_once runs it once even when first
// Sends race.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct SCurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SHeaderListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Returning any count other than size * count would make libcurl abort the transfer.
size_t AppendResponse(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

}  // namespace

bool CHttpsRequest::Open(const CString& method, const CString& url, bool synchronous) {
  m_opened = false;
  m_headers.clear();
  m_status = 0;
  m_response.clear();
  // The state is already cleared here, so a rejected Open also discards an earlier request.
  if (!synchronous || url.IsEmpty() || method != CString(u"POST")) return false;
  m_url = url.ToUtf8();
  m_opened = true;
  return true;
}

bool CHttpsRequest::SetRequestHeader(const CString& name, const CString& value) {
  if (!m_opened || name.IsEmpty()) return false;
  m_headers.push_back(name.ToUtf8() + ": " + value.ToUtf8());
  return true;
}

bool CHttpsRequest::Send(const CString& body) {
  m_status = 0;
  m_response.clear();
  if (!m_opened) return false;
  InitCurlOnce();
  std::unique_ptr<CURL, SCurlDeleter> curl(curl_easy_init());
  if (!curl) return false;
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, m_url.c_str());
  // A URL of another scheme fails in curl_easy_perform instead of being fetched.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, kHttpsConnectTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, kTransferTimeoutMs);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);

  // The extra certificates join the system's bundle rather than replace it.
  std::string bundle;
  if (!m_extraCertificates.IsEmpty()) {
    char* systemBundle = nullptr;
    // The bundle path built into libcurl; it may be null, and then only the extra certificates are
    // used.
    curl_easy_getinfo(handle, CURLINFO_CAINFO, &systemBundle);
    std::string extra;
    // An unreadable extra certificate file fails the Send before any connection is made.
    if (!ReadNamedFile(ToSystemPath(m_extraCertificates).c_str(), extra)) return false;
    if (systemBundle) ReadNamedFile(systemBundle, bundle);
    bundle += "\n" + extra;
    // With CURL_BLOB_NOCOPY libcurl reads `bundle` in place, so `bundle` must outlive
    // curl_easy_perform, as it does in this scope.
    curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &blob);
  }

  std::unique_ptr<curl_slist, SHeaderListDeleter> headers;
  // libcurl would otherwise ask a larger body to wait for a "100 Continue".
  headers.reset(curl_slist_append(headers.release(), "Expect:"));
  for (const std::string& header : m_headers)
    headers.reset(curl_slist_append(headers.release(), header.c_str()));
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

  const std::string utf8Body = body.ToUtf8();
  curl_easy_setopt(handle, CURLOPT_POST, 1L);
  // libcurl reads utf8Body in place, and the explicit size means no terminator is looked for.
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, utf8Body.c_str());
  curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(utf8Body.size()));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendResponse);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &m_response);

  const CURLcode result = curl_easy_perform(handle);
  if (result != CURLE_OK) {
    m_response.clear();
    return false;
  }
  // An HTTP error status such as 404 still returns true; only a failed transfer returns false.
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &m_status);
  return true;
}

CString CHttpsRequest::GetResponseText() const { return CString::FromUtf8(m_response); }
