#pragma once
// Tests that act as a second user of the machine: they run as root and take `nobody` as the
// other user, in child processes that change their user; without root or without that user they
// are skipped. The test's folders are opened for the other user to pass through.

#include <pwd.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// Root and nobody, once the test may act as both; otherwise the reason why not.
struct STwoUsers {
  passwd root{};
  passwd nobody{};
};
// Empty when the test can act as both users (and then fills `users`), else why it cannot.
std::string FindTwoUsers(STwoUsers& users);

// Runs `work` in a child process as the user; the child's exit code, or -1 when it did not end by
// itself.
int RunAs(const passwd& user, const std::function<int()>& work);

// A folder of the test's with the mode and owner given (group root).
std::string SharedFolder(const std::string& name, mode_t mode, uid_t owner = 0);

// A folder of the user's own that nobody else may enter, holding a file "secret" that only the
// user may read, with the text "secret of USER"; the file's path.
std::string PrivateFile(const passwd& user, const std::string& folder);

// Plants links to `victim` under each of the names in the folder, over and over, as the user,
// until it goes out of scope.
class CLinkPlanter {
 public:
  CLinkPlanter(const passwd& user, const std::string& folder, const std::vector<std::string>& names,
               const std::string& victim);
  ~CLinkPlanter();
  CLinkPlanter(const CLinkPlanter&) = delete;
  CLinkPlanter& operator=(const CLinkPlanter&) = delete;

 private:
  pid_t m_pid = -1;
};
