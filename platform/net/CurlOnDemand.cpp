// libcurl, loaded when the program first uses it rather than when the program starts. The
// program does not link libcurl: the functions below carry the names and signatures that
// curl/curl.h declares, so the net layer calls them as it would call the library, and each one
// forwards to libcurl, which the first call loads. Linked at start-up, libcurl and the thirty
// libraries it pulls in (TLS, Kerberos, LDAP, SSH) cost more to load and initialise than the
// rest of the start-up to the first painted frame, and nothing goes on line before that frame.
//
// Where libcurl cannot be loaded, every call fails as the library reports a failure: no
// handles, CURLE_FAILED_INIT, CURLM_BAD_HANDLE.

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>

namespace {

// The library's run-time name; the number changes only with an incompatible interface.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// Any function pointer passed through curl_easy_setopt, as the variable arguments carry it.
using AnyFunction = void (*)();

struct SCurlEntries {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) easyInit = nullptr;
  decltype(&curl_easy_cleanup) easyCleanup = nullptr;
  decltype(&curl_easy_setopt) easySetopt = nullptr;
  decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
  decltype(&curl_easy_perform) easyPerform = nullptr;
  decltype(&curl_easy_pause) easyPause = nullptr;
  decltype(&curl_easy_strerror) easyStrerror = nullptr;
  decltype(&curl_easy_escape) easyEscape = nullptr;
  decltype(&curl_free) free = nullptr;
  decltype(&curl_slist_append) slistAppend = nullptr;
  decltype(&curl_slist_free_all) slistFreeAll = nullptr;
  decltype(&curl_multi_init) multiInit = nullptr;
  decltype(&curl_multi_cleanup) multiCleanup = nullptr;
  decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
  decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
  decltype(&curl_multi_perform) multiPerform = nullptr;
  decltype(&curl_multi_poll) multiPoll = nullptr;
  decltype(&curl_multi_info_read) multiInfoRead = nullptr;
  bool loaded = false;
};

template <typename Entry>
bool ResolveEntry(void* library, const char* name, Entry& entry) {
  entry = reinterpret_cast<Entry>(dlsym(library, name));
  return entry != nullptr;
}

SCurlEntries LoadCurl() {
  SCurlEntries entries;
  // The library stays loaded for the rest of the process: handles and texts it handed out may
  // live as long.
  void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) return entries;
  const bool complete = ResolveEntry(library, "curl_global_init", entries.globalInit) &&
                        ResolveEntry(library, "curl_easy_init", entries.easyInit) &&
                        ResolveEntry(library, "curl_easy_cleanup", entries.easyCleanup) &&
                        ResolveEntry(library, "curl_easy_setopt", entries.easySetopt) &&
                        ResolveEntry(library, "curl_easy_getinfo", entries.easyGetinfo) &&
                        ResolveEntry(library, "curl_easy_perform", entries.easyPerform) &&
                        ResolveEntry(library, "curl_easy_pause", entries.easyPause) &&
                        ResolveEntry(library, "curl_easy_strerror", entries.easyStrerror) &&
                        ResolveEntry(library, "curl_easy_escape", entries.easyEscape) &&
                        ResolveEntry(library, "curl_free", entries.free) &&
                        ResolveEntry(library, "curl_slist_append", entries.slistAppend) &&
                        ResolveEntry(library, "curl_slist_free_all", entries.slistFreeAll) &&
                        ResolveEntry(library, "curl_multi_init", entries.multiInit) &&
                        ResolveEntry(library, "curl_multi_cleanup", entries.multiCleanup) &&
                        ResolveEntry(library, "curl_multi_add_handle", entries.multiAddHandle) &&
                        ResolveEntry(library, "curl_multi_remove_handle", entries.multiRemoveHandle) &&
                        ResolveEntry(library, "curl_multi_perform", entries.multiPerform) &&
                        ResolveEntry(library, "curl_multi_poll", entries.multiPoll) &&
                        ResolveEntry(library, "curl_multi_info_read", entries.multiInfoRead);
  if (!complete) return SCurlEntries();
  entries.loaded = true;
  return entries;
}

// Loaded once, by whichever thread calls first.
const SCurlEntries& Curl() {
  static const SCurlEntries entries = LoadCurl();
  return entries;
}

}  // namespace

CURLcode curl_global_init(long flags) { return Curl().loaded ? Curl().globalInit(flags) : CURLE_FAILED_INIT; }

CURL* curl_easy_init() { return Curl().loaded ? Curl().easyInit() : nullptr; }

void curl_easy_cleanup(CURL* handle) {
  if (handle) Curl().easyCleanup(handle);
}

// The argument's type follows from the option's number, as curl/curl.h numbers them by type.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
  if (!handle) return CURLE_BAD_FUNCTION_ARGUMENT;
  va_list arguments;
  va_start(arguments, option);
  CURLcode result;
  if (option < CURLOPTTYPE_OBJECTPOINT) {
    result = Curl().easySetopt(handle, option, va_arg(arguments, long));
  } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
    result = Curl().easySetopt(handle, option, va_arg(arguments, void*));
  } else if (option < CURLOPTTYPE_OFF_T) {
    result = Curl().easySetopt(handle, option, va_arg(arguments, AnyFunction));
  } else if (option < CURLOPTTYPE_BLOB) {
    result = Curl().easySetopt(handle, option, va_arg(arguments, curl_off_t));
  } else {
    result = Curl().easySetopt(handle, option, va_arg(arguments, void*));
  }
  va_end(arguments);
  return result;
}

// Every query takes one pointer to where the answer goes.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
  if (!handle) return CURLE_BAD_FUNCTION_ARGUMENT;
  va_list arguments;
  va_start(arguments, info);
  const CURLcode result = Curl().easyGetinfo(handle, info, va_arg(arguments, void*));
  va_end(arguments);
  return result;
}

CURLcode curl_easy_perform(CURL* handle) {
  return handle ? Curl().easyPerform(handle) : CURLE_BAD_FUNCTION_ARGUMENT;
}

CURLcode curl_easy_pause(CURL* handle, int bitmask) {
  return handle ? Curl().easyPause(handle, bitmask) : CURLE_BAD_FUNCTION_ARGUMENT;
}

const char* curl_easy_strerror(CURLcode code) {
  return Curl().loaded ? Curl().easyStrerror(code) : "The internet library could not be loaded.";
}

char* curl_easy_escape(CURL* handle, const char* text, int length) {
  return Curl().loaded ? Curl().easyEscape(handle, text, length) : nullptr;
}

void curl_free(void* pointer) {
  if (pointer) Curl().free(pointer);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
  return Curl().loaded ? Curl().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list) {
  if (list) Curl().slistFreeAll(list);
}

CURLM* curl_multi_init() { return Curl().loaded ? Curl().multiInit() : nullptr; }

CURLMcode curl_multi_cleanup(CURLM* multi) { return multi ? Curl().multiCleanup(multi) : CURLM_BAD_HANDLE; }

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
  return multi ? Curl().multiAddHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
  return multi ? Curl().multiRemoveHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
  return multi ? Curl().multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extraFds[], unsigned int extraCount, int timeoutMs,
                          int* ready) {
  return multi ? Curl().multiPoll(multi, extraFds, extraCount, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
  return multi ? Curl().multiInfoRead(multi, left) : nullptr;
}
