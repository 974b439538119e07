#pragma once
// An address of the loopback network held at one TCP port for this process alone. A socket
// bound there (without listening) keeps every other process, such as another test program or
// another checkout's test run on the same machine, from serving on it, while a client that
// connects meanwhile is refused as by a host where nothing serves. The address is taken at
// random from 127.1.0.0 up, so that it meets neither the fixed addresses some programs use in
// 127.0.x.y nor another holder: an address is held only where its bind succeeded.
//
//   Sim::CLoopbackAddress address(3728);    // address.Host() is, say, "127.83.4.201"
//   ... a search of address.Host() finds no one ...
//   Sim::CSocketLink link(std::move(address));   // and now serves there

#include <string>

namespace Sim {

class CLoopbackAddress {
 public:
  // Holds a free address at `port`; IsHeld tells whether one was found.
  explicit CLoopbackAddress(int port);
  ~CLoopbackAddress();
  CLoopbackAddress(CLoopbackAddress&& other) noexcept;
  CLoopbackAddress& operator=(CLoopbackAddress&& other) noexcept;
  CLoopbackAddress(const CLoopbackAddress&) = delete;
  CLoopbackAddress& operator=(const CLoopbackAddress&) = delete;

  bool IsHeld() const { return m_socket >= 0; }
  // "127.a.b.c".
  const std::string& Host() const { return m_host; }
  int Port() const { return m_port; }
  // Hands the bound socket over (to a listener that serves on the address); -1 when none is
  // held. The address is no longer this object's to release.
  int TakeSocket();

 private:
  void Release();

  std::string m_host;
  int m_port = 0;
  int m_socket = -1;
};

}  // namespace Sim
