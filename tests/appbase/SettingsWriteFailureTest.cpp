#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "appbase/SettingsWriteFailure.h"
#include "platform/registry/RegistryStore.h"
#include "tests/support/EnvironmentOverride.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The report of a failed write names the refused settings folder as its notice did, and only
// while the store's last use found it refused.
TEST(SettingsWriteFailure, NamesTheFolderWhileItIsRefused) {
  const std::string config = TestPath("config");
  const CEnvironmentOverride home("XDG_CONFIG_HOME", config);
  ASSERT_TRUE(RegSetDword(u"Software\\Test", u"A", 1));
  EXPECT_EQ(WithSettingsFolderRefusal(u"Not written."), u"Not written.");

  ASSERT_EQ(::chmod((config + "/ZD-Zedo").c_str(), 0777), 0);
  EXPECT_FALSE(RegSetDword(u"Software\\Test", u"A", 2));
  EXPECT_EQ(WithSettingsFolderRefusal(u"Not written."),
            u"Not written.\n\nThe settings folder " + CString::FromUtf8(config) +
                u"/ZD-Zedo can be written by other users (every user may write in it), so no settings are "
                u"read from it or saved in it.");

  ASSERT_EQ(::chmod((config + "/ZD-Zedo").c_str(), 0700), 0);
  EXPECT_TRUE(RegSetDword(u"Software\\Test", u"A", 3));
  EXPECT_EQ(WithSettingsFolderRefusal(u"Not written."), u"Not written.");
}

}  // namespace
