#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>

#include "platform/net/HttpsRequest.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Extra certificates named in the settings that are a FIFO nobody writes fail the request at
// once instead of waiting for a writer. The child's bound ends a wait and fails the test.
TEST(HttpsRequest, ExtraCertificatesInAFifoFailTheRequestWithoutWaiting) {
  const std::string fifo = TestPath("extra.pem");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  const CString url = CString::FromUtf8("https://" + ClosedLoopbackAddress() + "/login");
  const pid_t child = StartChild([&] {
    CHttpsRequest request;
    request.SetExtraCertificates(CString::FromUtf8(fifo));
    return request.Open(u"POST", url, true) && !request.Send(u"") ? 0 : 1;
  });
  EXPECT_EQ(WaitForChild(child, std::chrono::seconds(10)), 0);
}

}  // namespace
