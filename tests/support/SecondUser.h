#pragma once
// A fixture for tests that act as a second user of the machine, who shares folders with the
// saver (root and nobody, see OtherUser.h). A test acts as a user in a child process (RunAs) or,
// where the process must stay one because it runs the toolkit, through its effective ids for a
// while (CActingAs).

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/OtherUser.h"

// A user that has no account on the machine, to own shared folders that neither the saver nor
// the other user owns.
constexpr uid_t kThirdUser = 4242;

// Makes the process act as the user (its effective ids, which decide what it may do with files)
// until destroyed, and root again after.
class CActingAs {
 public:
  explicit CActingAs(const passwd& user) {
    m_groups.resize(std::size_t(::getgroups(0, nullptr)));
    m_groups.resize(std::size_t(::getgroups(int(m_groups.size()), m_groups.data())));
    EXPECT_EQ(::setgroups(0, nullptr), 0);
    EXPECT_EQ(::setegid(user.pw_gid), 0);
    EXPECT_EQ(::seteuid(user.pw_uid), 0);
  }
  ~CActingAs() {
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
    EXPECT_EQ(::setgroups(m_groups.size(), m_groups.data()), 0);
  }
  CActingAs(const CActingAs&) = delete;
  CActingAs& operator=(const CActingAs&) = delete;

 private:
  std::vector<gid_t> m_groups;
};

// Root as the saver or the other user, and nobody as the other.
class SecondUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    STwoUsers users;
    const std::string why = FindTwoUsers(users);
    if (!why.empty()) GTEST_SKIP() << why;
    root = users.root;
    nobody = users.nobody;
  }

  std::string Folder(const std::string& name, mode_t mode, uid_t owner = 0) {
    return SharedFolder(name, mode, owner);
  }

  passwd root{};
  passwd nobody{};
};
