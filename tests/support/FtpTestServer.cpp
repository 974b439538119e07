/*
 * Starts the FTP test server script as a child process under python3, connected to two pipes, and
 * learns the server's port from the first line the script prints. The constructor builds the
 * script's arguments from the root, cuts, listed sizes and send rate, forks, and reads "port=N".
 * The destructor closes the child's input, then sends SIGTERM and reaps the child.
 */
#include "tests/support/FtpTestServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

CFtpTestServer::CFtpTestServer(const std::string& root, const std::vector<std::string>& cuts,
                               const std::vector<std::string>& listedSizes, int sendRate) {
  int input[2];
  int output[2];
  if (pipe(input) != 0) return;
  if (pipe(output) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  std::vector<std::string> words = {"/usr/bin/python3", ZD_FTP_SERVER_SCRIPT, "--root", root};
  for (const std::string& cut : cuts) {
    words.push_back("--cut");
    words.push_back(cut);
  }
  for (const std::string& size : listedSizes) {
    words.push_back("--listed-size");
    words.push_back(size);
  }
  if (sendRate > 0) {
    words.push_back("--send-rate");
    words.push_back(std::to_string(sendRate));
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  m_pid = fork();
  // In the child, the input pipe's read end becomes stdin and the output pipe's write end becomes
  // stdout.
  if (m_pid == 0) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    close(input[1]);
    close(output[0]);
    execv(argv[0], argv.data());
    // Reached only when execv fails.
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  m_input = input[1];
  FILE* out = fdopen(output[0], "r");
  char line[64] = {};
  // The port stays 0 when no line arrives or it lacks the "port=" prefix; "port=2121\n" gives
  // atoi("2121\n") = 2121.
  if (out && std::fgets(line, sizeof line, out) && std::strncmp(line, "port=", 5) == 0)
    m_port = std::atoi(line + 5);
  if (out) std::fclose(out);
}

CFtpTestServer::~CFtpTestServer() {
  // Closing the write end first gives the child end-of-file on its stdin.
  if (m_input >= 0) close(m_input);
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
}
