#pragma once
// One libcurl transfer of an FTP connection, driven step by step through the connection's
// multi handle, whose connection cache keeps the logged-in control connection between
// transfers. Used only inside the net layer.

#include <curl/curl.h>

#include <atomic>
#include <string>

#include "platform/net/InternetException.h"

// What every transfer of one connection shares.
struct SFtpSessionState {
  CURLM* multi = nullptr;
  std::string serverUrl;  // "ftp://host:port/", the login folder
  std::string user;
  std::string password;
  const std::atomic<bool>* stopFlag = nullptr;
};

class CFtpTransfer {
 public:
  // Prepares a transfer of `path` (relative to the login folder, components escaped).
  CFtpTransfer(SFtpSessionState& session, const std::string& path);
  ~CFtpTransfer();
  CFtpTransfer(const CFtpTransfer&) = delete;
  CFtpTransfer& operator=(const CFtpTransfer&) = delete;

  CURL* Handle() const { return m_easy; }
  // Starts the transfer; options are set on Handle() before.
  void Start();
  // Moves the transfer on until `wanted` bytes are buffered or it has ended.
  void Fill(size_t wanted);
  // Moves up to `count` bytes to `target` once `count` bytes have arrived or the transfer has
  // ended; returns how many. A large read takes the buffered bytes, then those that arrive
  // straight from libcurl's blocks, and once `target` is full the transfer pauses until it is
  // moved on again, so that only the rest of the block that filled it is buffered. A small read
  // is served from the buffer.
  size_t Read(void* target, size_t count);
  // Runs the transfer to its end; throws CInternetException when it failed.
  void RunToEnd();
  bool HasEnded() const { return m_ended; }
  // Throws CInternetException when the ended transfer failed.
  void ThrowOnFailure() const;
  // The received data not yet taken.
  size_t Buffered() const { return m_buffer.size() - m_taken; }
  // Moves up to `count` buffered bytes to `target`; returns how many.
  size_t Take(void* target, size_t count);

 private:
  static size_t OnData(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);
  // Moves the transfer on until `done` holds or the transfer has ended.
  template <class Done>
  void RunUntil(Done done);
  void TakeResult();
  bool StopRequested() const;

  SFtpSessionState& m_session;
  CURL* m_easy = nullptr;
  bool m_started = false;
  bool m_ended = false;
  CURLcode m_result = CURLE_OK;
  // Received data; the first m_taken bytes have been taken. The taken part is dropped once it
  // is as long as the rest: small reads then do not move the rest each time, and reads that
  // never line up with the arriving data do not keep all of it.
  std::string m_buffer;
  size_t m_taken = 0;
  // Where a read wants the arriving data, and how much more it takes; null and 0 outside a read.
  char* m_pReadTarget = nullptr;
  size_t m_readRoom = 0;
  // libcurl holds a block back until the transfer is moved on again.
  bool m_bPaused = false;
  std::string m_lastReply;
  char m_errorText[CURL_ERROR_SIZE] = {};
};
