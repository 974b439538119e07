/*
 * A fanotify permission listener on one folder: each opening there blocks until the listener
 * answers it. Next waits on both the listener and a pidfd of the child, and returns the next
 * opening with its pid and its path from /proc/self/fd. HoldOpenOf and AllowUntilEnded loop over
 * Next and allow what they pass over. Allow answers FAN_ALLOW and closes the event's descriptor.
 */
#include "tests/platform/base/HeldOpens.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace {

// A wait that only a broken creation lets run out.
constexpr int kLongWaitMs = 30000;

int PidDescriptor(pid_t child) { return int(::syscall(SYS_pidfd_open, child, 0)); }

}  // namespace

CHeldOpens::CHeldOpens(const std::string& folder)
    : m_fd(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY)) {
  // Where the mark fails, the listener is closed, so IsHolding answers false.
  if (m_fd >= 0 &&
      ::fanotify_mark(m_fd, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0)
    Close();
}

CHeldOpens::~CHeldOpens() { Close(); }

void CHeldOpens::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool CHeldOpens::HoldOpenOf(pid_t child, const std::string& ending, SOpen& held) {
  const int ended = PidDescriptor(child);
  // Openings of other processes or names are allowed at once, so none stays blocked meanwhile.
  for (SOpen open; Next(ended, open);) {
    if (open.pid == child && open.path.ends_with(ending)) {
      held = open;
      ::close(ended);
      return true;
    }
    Allow(open);
  }
  ::close(ended);
  return false;
}

bool CHeldOpens::AllowUntilEnded(pid_t child) {
  const int ended = PidDescriptor(child);
  SOpen open;
  while (Next(ended, open)) Allow(open);
  // A poll without waiting tells an ended child from a long wait without openings.
  const bool done = ::poll(std::array{pollfd{ended, POLLIN, 0}}.data(), 1, 0) == 1;
  ::close(ended);
  return done;
}

void CHeldOpens::Allow(SOpen& open) {
  const fanotify_response response{open.fd, FAN_ALLOW};
  if (::write(m_fd, &response, sizeof response) != sizeof response) ADD_FAILURE() << "an opening stayed held";
  ::close(open.fd);
  open.fd = -1;
}

bool CHeldOpens::Next(int ended, SOpen& open) {
  pollfd waits[] = {{m_fd, POLLIN, 0}, {ended, POLLIN, 0}};
  if (::poll(waits, 2, kLongWaitMs) <= 0 || !(waits[0].revents & POLLIN)) return false;
  fanotify_event_metadata event{};
  if (::read(m_fd, &event, sizeof event) != sizeof event || event.fd < 0) return false;
  open.fd = event.fd;
  open.pid = event.pid;
  char path[4096];
  // readlink writes no terminating null, and a failure (-1) leaves the path empty.
  const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(event.fd)).c_str(), path, sizeof path);
  open.path.assign(path, std::size_t(std::max<ssize_t>(length, 0)));
  return true;
}
