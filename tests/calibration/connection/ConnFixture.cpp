/*
 * Runs the calibration's live connection against a simulated ZD-2, reached over a loopback socket
 * or a pseudo-terminal mapped to COM 12, while an owner window records each connect result, sample
 * and error notice the connection posts. SetUp brings up the stream layer and device thread before
 * the window and document. TearDown takes them down in nearly the reverse order. Connect starts
 * the simulator only if none runs yet; ConnectWith then builds a fresh connection and pumps
 * messages until a new connect result arrives.
 */
#include "tests/calibration/connection/ConnFixture.h"

#include <chrono>
#include <string>
#include <thread>

#include "device/DeviceThread.h"
#include "device/DeviceTypes.h"
#include "device/streamio/StreamIO.h"
#include "platform/ui/SimulatedInput.h"
#include "tests/sim/ServedLink.h"
#include "tests/sim/SocketLink.h"

namespace {

constexpr int kComNumber = 12;

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CConnOwnerWnd, CWnd)
  .OnMessage(kConnectMessage, &CConnOwnerWnd::OnConnect)
  .OnMessage(kSampleMessage, &CConnOwnerWnd::OnSample)
  .OnMessage(CConnBase::kErrorMessage, &CConnOwnerWnd::OnError)
END_MESSAGE_MAP()
// clang-format on

bool CConnOwnerWnd::Create() {
  return CWnd::Create(nullptr, u"owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0) != FALSE;
}

LRESULT CConnOwnerWnd::OnConnect(WPARAM connected, LPARAM) {
  connectResults.push_back(int(connected));
  return 0;
}

LRESULT CConnOwnerWnd::OnSample(WPARAM sample, LPARAM) {
  // Each posted sample is owned by its message: the unique_ptr frees it once its copy is stored.
  std::unique_ptr<SLiveSample> received(reinterpret_cast<SLiveSample*>(sample));
  samples.push_back(*received);
  return 0;
}

LRESULT CConnOwnerWnd::OnError(WPARAM, LPARAM) {
  ++errorNotices;
  return 0;
}

void LiveConnection::SetUp() {
  StreamIO::InitStreamIO();
  ASSERT_TRUE(Device::StartDeviceThread());
  ASSERT_TRUE(owner.Create());
  document.Reset();
  zd2.SetIdentity(kAcceptedIdentity);
}

void LiveConnection::TearDown() {
  // The connection goes first, while the device thread and the owner window it posts to still
  // exist.
  connection.reset();
  Device::StopDeviceThread();
  owner.DestroyWindow();
  if (m_peer) m_peer->Stop();
  StreamIO::ExitStreamIO();
}

void LiveConnection::StartSimulator() {
  std::unique_ptr<Sim::CLink> link;
  if (GetParam() == EConnLink::eSocket) {
    // The address is handed over with std::move, so LinkRequest reads the host from m_host, copied
    // when the fixture was built.
    auto socket = std::make_unique<Sim::CSocketLink>(std::move(m_address));
    ASSERT_TRUE(socket->IsOpen()) << m_host;
    link = std::move(socket);
  } else {
    Sim::SServedLink where;
    where.pty = true;
    where.com = kComNumber;
    link = Sim::OpenServedLink(where);
    ASSERT_TRUE(link);
  }
  m_peer = std::make_unique<Sim::CPeer>(std::move(link));
  m_peer->Start([this](Sim::CPeer& peer) { zd2.Run(peer); });
}

bool LiveConnection::Connect(UINT dataMessage, bool autoStart) {
  if (!m_peer) StartSimulator();
  return ConnectWith(LinkRequest(), dataMessage, autoStart);
}

Device::SSearchRequest LiveConnection::LinkRequest() const {
  Device::SSearchRequest request;
  request.deviceType = Device::eTypeVexalon;
  if (GetParam() == EConnLink::eSocket) {
    request.portKind = Device::ePortIp;
    request.ipHost = CString::FromUtf8(m_host);
  } else {
    request.portKind = Device::ePortSerial;
    request.portNumber = kComNumber;
  }
  return request;
}

bool LiveConnection::ConnectWith(const Device::SSearchRequest& request, UINT dataMessage, bool autoStart) {
  connection = std::make_unique<CConnVexa>(&owner, &document, dataMessage, autoStart, kConnectMessage);
  // Only a result posted after this count ends the wait, not one left by an earlier connection.
  const size_t before = owner.connectResults.size();
  EXPECT_TRUE(connection->Connect(request));
  return PumpUntil([&] { return owner.connectResults.size() > before; });
}

int LiveConnection::CutTheLinkOnceReading(int frames) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  SLiveSample latest;
  // Waits at most a minute for a frame; if none comes, it cuts anyway.
  while (!(connection->GetLatestSample(latest) && latest.sampleNumber > 0) &&
         std::chrono::steady_clock::now() < end)
    std::this_thread::yield();
  // With 40 frames sent and frames = 150, the simulator hangs up after frame 190, which is
  // returned.
  const int last = zd2.FramesSent() + frames;
  zd2.SetLiveCut(last);
  return last;
}

bool LiveConnection::PumpUntil(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    PumpMessages(10);
  }
  return condition();
}
