/*
 * Loads shared libraries by path and checks that binding is all or nothing: success returns no
 * value and fills the function table, while failure returns a text that names what was absent. The
 * tables are global to the process, so the fixture copies both before each test and binds the
 * copies again afterwards.
 */
#include "config/netsdk_binding.h"
#include "discovery/sadp_binding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Restores what was bound before the test loaded a library.
class BindingTest : public ::testing::Test {
protected:
  ~BindingTest() override {
    BindSadp(previousSadp);
    BindNetSdk(previousNetSdk);
  }
  SadpFunctions previousSadp = Sadp();
  NetSdkFunctions previousNetSdk = NetSdk();
};

TEST_F(BindingTest, AWholeLibraryIsBoundFunctionByFunction) {
  EXPECT_EQ(LoadSadp(TEST_SADP_WHOLE), std::nullopt);
  ASSERT_NE(Sadp().SADP_Start_V30, nullptr);
  EXPECT_EQ(Sadp().SADP_Start_V30(nullptr, 1, nullptr), 7);
  EXPECT_EQ(Sadp().SADP_Stop(), 1);
}

TEST_F(BindingTest, AMissingFunctionIsNamedAndNothingIsBound) {
  const auto error = LoadSadp(TEST_SADP_PARTIAL);
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("SADP_SendInquiry"), std::string::npos) << *error;
  EXPECT_NE(error->find(TEST_SADP_PARTIAL), std::string::npos) << *error;
  // The table still holds the pointer from before the load, so a library that lacks one function
  // replaces none.
  EXPECT_EQ(Sadp().SADP_Start_V30, previousSadp.SADP_Start_V30);

  const auto netsdk = LoadNetSdk(TEST_SADP_WHOLE);
  ASSERT_TRUE(netsdk.has_value());
  EXPECT_NE(netsdk->find("NET_DVR_Init"), std::string::npos) << *netsdk;
}

TEST_F(BindingTest, AMissingFileIsNamed) {
  const auto sadp = LoadSadp("/nonexistent/libSadp.so");
  ASSERT_TRUE(sadp.has_value());
  EXPECT_NE(sadp->find("/nonexistent/libSadp.so"), std::string::npos) << *sadp;
  const auto netsdk = LoadNetSdk("/nonexistent/libHCNetSDK.so");
  ASSERT_TRUE(netsdk.has_value());
  EXPECT_NE(netsdk->find("/nonexistent/libHCNetSDK.so"), std::string::npos) << *netsdk;
}

TEST_F(BindingTest, ABareNameIsNeverLookedUpOnTheSearchPath) {
  // On glibc systems the dynamic loader would find libc.so.6 by itself, so an error here means the
  // bare name was refused.
  EXPECT_TRUE(LoadSadp("libc.so.6").has_value());
  EXPECT_TRUE(LoadNetSdk("libHCNetSDK.so").has_value());
}

} // namespace
