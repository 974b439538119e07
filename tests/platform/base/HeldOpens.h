#pragma once
// Holds every opening of a file in one folder until the test lets it go on (a fanotify
// listener), so that the test can act between a creation of a file and its next step: a save's
// temporary file or a new log, created and not yet locked. Only the processes the test starts
// may open files in the folder meanwhile: the test's own opens would wait for itself.

#include <sys/types.h>

#include <string>

class CHeldOpens {
 public:
  struct SOpen {
    int fd = -1;  // the listener's own descriptor of the file
    pid_t pid = 0;
    std::string path;
  };

  explicit CHeldOpens(const std::string& folder);
  ~CHeldOpens();
  CHeldOpens(const CHeldOpens&) = delete;
  CHeldOpens& operator=(const CHeldOpens&) = delete;

  bool IsHolding() const { return m_fd >= 0; }
  // Lets every waiting opening go on for good; a child calls it for its copy of the listener.
  void Close();

  // Lets the openings go on until `child` opens a file whose name ends in `ending`, which is
  // held; false when the child ends first or nothing comes for a long time.
  bool HoldOpenOf(pid_t child, const std::string& ending, SOpen& held);
  // Lets every opening go on until `child` ends; false when it does not end for a long time.
  bool AllowUntilEnded(pid_t child);
  void Allow(SOpen& open);

 private:
  // The next opening; false once `ended` tells that the process ended, or after a long wait.
  bool Next(int ended, SOpen& open);

  int m_fd;
};
