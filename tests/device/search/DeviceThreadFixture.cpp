/*
 * Runs the device thread around each test and starts simulated ZD-2 peers on held loopback
 * addresses or pseudo-terminal COM ports, and builds search requests. SetUp scales time and opens
 * StreamIO before starting the device thread, and TearDown undoes these in reverse.
 * StartZd2AtAddress takes the held socket that HoldAddress stored, so HoldAddress must come first.
 * Start keeps simulators and peers in deques, so the references it returns stay valid as more are
 * added.
 */
#include "tests/device/search/DeviceThreadFixture.h"

#include "device/streamio/StreamIO.h"
#include "platform/base/Clock.h"
#include "tests/sim/PtyLink.h"
#include "tests/sim/SocketLink.h"

namespace {

// The port a search of an IP host asks.
constexpr int kZd2Port = 3728;

}  // namespace

// Twenty times faster time shortens the searches' waits; a test can set its own scale afterwards.
void DeviceThreadTest::SetUp() {
  timeScale.Set(20);
  StreamIO::InitStreamIO();
  ASSERT_TRUE(Device::StartDeviceThread());
}

// The device thread stops first, then every peer, and StreamIO ends last, mirroring SetUp.
void DeviceThreadTest::TearDown() {
  Device::StopDeviceThread();
  for (auto& peer : m_peers) peer->Stop();
  StreamIO::ExitStreamIO();
}

// An empty identity keeps the simulator's default one.
Sim::CPeer& DeviceThreadTest::Start(std::unique_ptr<Sim::CLink> link, const std::string& identity) {
  Sim::CZd2Simulator& zd2 = m_zd2s.emplace_back();
  if (!identity.empty()) zd2.SetIdentity(identity);
  auto& peer = m_peers.emplace_back(std::make_unique<Sim::CPeer>(std::move(link)));
  // The lambda holds zd2 by reference, which stays valid because emplace_back on a deque never
  // moves existing elements.
  peer->Start([&zd2](Sim::CPeer& p) { zd2.Run(p); });
  return *peer;
}

// insert_or_assign replaces an earlier entry for the same host.
std::string DeviceThreadTest::HoldAddress() {
  Sim::CLoopbackAddress address(kZd2Port);
  EXPECT_TRUE(address.IsHeld()) << "no free loopback address at port " << kZd2Port;
  const std::string host = address.Host();
  m_heldAddresses.insert_or_assign(host, std::move(address));
  return host;
}

Sim::CPeer& DeviceThreadTest::StartZd2AtAddress(const std::string& address, const std::string& identity) {
  // extract removes the entry, so each held address can be started once; an unheld address records
  // a failure and falls back to a link opened by host and port.
  auto held = m_heldAddresses.extract(address);
  EXPECT_FALSE(held.empty()) << address << " is not held by this test";
  auto link = held.empty() ? std::make_unique<Sim::CSocketLink>(address, kZd2Port)
                           : std::make_unique<Sim::CSocketLink>(std::move(held.mapped()));
  EXPECT_TRUE(link->IsOpen()) << address;
  return Start(std::move(link), identity);
}

Sim::CPeer& DeviceThreadTest::StartZd2AtCom(int com, const std::string& identity) {
  auto link = std::make_unique<Sim::CPtyLink>();
  EXPECT_TRUE(link->MapToComPort(com));
  return Start(std::move(link), identity);
}

// Always asks for the eTypeVexalon type, which the search tests treat as the ZD-2.
Device::SSearchRequest DeviceThreadTest::IpRequest(const std::string& host) {
  Device::SSearchRequest request;
  request.deviceType = Device::eTypeVexalon;
  request.portKind = Device::ePortIp;
  request.ipHost = CString::FromUtf8(host);
  return request;
}

Device::SSearchRequest DeviceThreadTest::SerialRequest(int port, bool scanAll) {
  Device::SSearchRequest request;
  request.deviceType = Device::eTypeVexalon;
  request.portKind = Device::ePortSerial;
  request.portNumber = port;
  request.scanAllPorts = scanAll;
  return request;
}
