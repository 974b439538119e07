/*
 * Starts the HTTPS stub script under python3 with a pipe on its standard input and another on its
 * standard output. It reads the port the stub prints and points the cloud settings at that port.
 * The stub logs each request as one JSON line in its own folder, which Requests reads back. The
 * stub runs as long as its standard input stays open; the destructor closes it and then reaps the
 * process.
 */
#include "tests/login/CloudStub.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "login/CloudService.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/TestEnvironment.h"

extern char** environ;

CCloudStub::CCloudStub(const nlohmann::json& scenario, bool trusted) {
  // The counter gives each stub in this test process its own folder: the first is cloud-stub-1,
  // the next cloud-stub-2.
  static int stubs = 0;
  m_folder = TestPath("cloud-stub-" + std::to_string(++stubs));
  std::filesystem::create_directories(m_folder);
  const std::string scenarioPath = m_folder + "/scenario.json";
  std::ofstream(scenarioPath) << scenario.dump();

  int input[2];
  int output[2];
  // With O_CLOEXEC the child keeps only the two ends copied onto descriptors 0 and 1, since dup2
  // clears the flag on the copies. The other ends do not hold the pipes open inside the stub.
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipes for the stub";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  const std::string script = ZD_HTTPS_STUB;
  char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(script.c_str()), m_folder.data(),
                  const_cast<char*>(scenarioPath.c_str()), nullptr};
  const int spawned = posix_spawnp(&m_pid, "python3", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the child's ends. If the stub dies, fscanf then sees end of file instead of
  // waiting forever, and the later close of m_input really ends the stub's input.
  close(input[0]);
  close(output[1]);
  m_input = input[1];
  // A failed spawn leaves m_pid at -1, so the destructor does not wait on a process that never
  // started.
  if (spawned != 0) m_pid = -1;
  // The stub's first line is its port, written once it listens; a stub that fails closes the
  // pipe instead.
  if (FILE* stubOutput = fdopen(output[0], "r")) {
    // End of file or text that is not a number leaves port 0, which marks the stub as not started.
    if (std::fscanf(stubOutput, "%d", &m_port) != 1) m_port = 0;
    std::fclose(stubOutput);
  }
  if (m_port == 0) {
    ADD_FAILURE() << "the HTTPS stub did not start";
    return;
  }
  RegSetString(kServersKey, kCloudServiceValue,
               CString::FromUtf8("https://127.0.0.1:" + std::to_string(m_port)));
  if (trusted) RegSetString(kServersKey, kCloudCertificatesValue, CString::FromUtf8(m_folder + "/cert.pem"));
}

CCloudStub::~CCloudStub() {
  if (m_input >= 0) close(m_input);
  // The wait comes after the input is closed, so the stub sees end of file and exits before the
  // wait returns.
  if (m_pid > 0) waitpid(m_pid, nullptr, 0);
}

// The whole log is read again on each call, giving a snapshot. A log not yet written gives an
// empty vector.
std::vector<nlohmann::json> CCloudStub::Requests() const {
  std::vector<nlohmann::json> requests;
  std::ifstream log(m_folder + "/requests.jsonl");
  std::string line;
  while (std::getline(log, line)) requests.push_back(nlohmann::json::parse(line));
  return requests;
}

void PointCloudAtClosedPort() {
  RegSetString(kServersKey, kCloudServiceValue,
               CString::FromUtf8("https://" + ClosedLoopbackAddress()));
  // The certificate file setting is removed so that none set by an earlier stub stays in place.
  RegDeleteValue(kServersKey, kCloudCertificatesValue);
}
