/*
 * Checks how a driver service is stopped and then removed, against a fake service manager and a
 * fake clock. Each test scripts the states that a service reports, runs StopDriverService or
 * builds a CMainFrame, and reads the result from the journal, the recorded sleeps and the count of
 * open handles. No real time passes: waiting only moves the fake clock, so the exact list of
 * sleeps can be compared.
 */
#include "app/main_frame.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_service_manager.h"
#include "platform/testing/journal.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

using platform::testing::FakeService;
using platform::testing::TheJournal;

// Only the state and the wait hint matter to these tests; the other fields stay zero.
SERVICE_STATUS Status(DWORD state, DWORD waitHint = 0) {
  return {0, state, 0, 0, 0, 0, waitHint};
}

std::vector<std::string> Matching(const std::string &prefix) {
  std::vector<std::string> found;
  for (const auto &entry : TheJournal().Entries())
    if (entry.rfind(prefix, 0) == 0)
      found.push_back(entry);
  return found;
}

class StopDriverServiceTest : public ::testing::Test {
protected:
  // The manager needs the clock before the code under test runs, and the journal is shared by the
  // whole process, so entries of an earlier test must go.
  StopDriverServiceTest() {
    services.clock = &clock;
    TheJournal().Clear();
  }
  void Install(FakeService service) { services.services["NPF"] = std::move(service); }
  std::size_t StopRequests() const { return Matching("ControlService").size(); }
  DWORD TotalSleep() const {
    const auto sleeps = clock.Sleeps();
    return std::accumulate(sleeps.begin(), sleeps.end(), DWORD{0});
  }

  platform::testing::FakeClock clock{1000};
  platform::testing::FakeServiceManager services;
};

TEST_F(StopDriverServiceTest, NotInstalledEndsAtOpeningTheService) {
  StopDriverService("NPF");
  // The whole journal is compared, so this also shows that the manager's handle is closed when the
  // service cannot be opened.
  EXPECT_EQ(TheJournal().Entries(),
            (std::vector<std::string>{"OpenSCManager 983103", "OpenService NPF 983551",
                                      "CloseServiceHandle (manager)"}));
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(StopDriverServiceTest, WithoutRightsNothingIsOpened) {
  services.managerOpens = false;
  Install({{Status(SERVICE_RUNNING)}});
  StopDriverService("NPF");
  EXPECT_TRUE(Matching("OpenService").empty());
  EXPECT_EQ(StopRequests(), 0u);
}

TEST_F(StopDriverServiceTest, AlreadyStoppedGetsNoStopRequest) {
  Install({{Status(SERVICE_STOPPED)}});
  StopDriverService("NPF");
  EXPECT_EQ(StopRequests(), 0u);
  EXPECT_TRUE(clock.Sleeps().empty());
  EXPECT_EQ(services.openHandles(), 0);
}

TEST_F(StopDriverServiceTest, UnreadableStatusGetsNoStopRequest) {
  FakeService service{{Status(SERVICE_RUNNING)}};
  service.queryFails = true;
  Install(service);
  StopDriverService("NPF");
  EXPECT_EQ(StopRequests(), 0u);
  EXPECT_EQ(services.openHandles(), 0);
}

TEST_F(StopDriverServiceTest, RunningServiceIsStoppedAndWaitedFor) {
  // The first read gives running, the accepted request gives stop pending with a hint of 200, and
  // the read after that one sleep gives stopped.
  FakeService service{{Status(SERVICE_RUNNING), Status(SERVICE_STOPPED)}};
  service.afterStop = Status(SERVICE_STOP_PENDING, 200);
  Install(service);
  StopDriverService("NPF");
  EXPECT_EQ(StopRequests(), 1u);
  EXPECT_EQ(clock.Sleeps(), std::vector<DWORD>{200});
  EXPECT_EQ(services.openHandles(), 0);
}

TEST_F(StopDriverServiceTest, StopPendingBeyondTheBudgetStillGetsTheStopRequest) {
  FakeService service{{Status(SERVICE_STOP_PENDING, 1000)}};
  service.afterStop = Status(SERVICE_STOP_PENDING, 1000);
  Install(service);
  StopDriverService("NPF");
  EXPECT_EQ(StopRequests(), 1u);
  // Three whole hints, the last step up to just past the budget, then one more sleep and read after the
  // accepted request.
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{1000, 1000, 1000, 1, 0}));
  // A copy of the journal, so the iterator below stays valid while the entries after the request
  // are checked.
  const auto entries = TheJournal().Entries();
  const auto control = std::find(entries.begin(), entries.end(), "ControlService NPF 1");
  ASSERT_NE(control, entries.end());
  EXPECT_EQ(*(control + 1), "Sleep 0");
  EXPECT_EQ(*(control + 2), "QueryServiceStatus NPF");
  EXPECT_EQ(*(control + 3), "CloseServiceHandle NPF");
}

TEST_F(StopDriverServiceTest, ARefusedStopEndsTheWait) {
  FakeService service{{Status(SERVICE_RUNNING)}};
  service.acceptsStop = false;
  Install(service);
  StopDriverService("NPF");
  EXPECT_EQ(StopRequests(), 1u);
  EXPECT_TRUE(clock.Sleeps().empty());
}

TEST_F(StopDriverServiceTest, WaitHintZeroPollsWithoutPauseUntilTheBudget) {
  // With a hint of 0 the sleeps do not move the clock, so each status read must cost 1 ms or the
  // wait would never reach its budget of 3000 ms.
  services.queryCostMs = 1;
  FakeService service{{Status(SERVICE_STOP_PENDING, 0)}};
  service.afterStop = Status(SERVICE_STOP_PENDING, 0);
  Install(service);
  StopDriverService("NPF");
  EXPECT_EQ(TotalSleep(), 0u);
  EXPECT_EQ(StopRequests(), 1u);
  EXPECT_GT(clock.TickCount() - 1000, 3000u);
  EXPECT_LT(clock.TickCount() - 1000, 3010u);
}

TEST_F(StopDriverServiceTest, AHugeWaitHintNeverSleepsPastTheBudget) {
  FakeService service{{Status(SERVICE_STOP_PENDING, 0x7FFFFFFF)}};
  service.afterStop = Status(SERVICE_STOP_PENDING, 0x7FFFFFFF);
  Install(service);
  StopDriverService("NPF");
  EXPECT_EQ(StopRequests(), 1u);
  // The hint is cut to what is left of the budget plus one: 3001 ms at once, then 0 after the
  // request because nothing is left.
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{3001, 0}));
}

TEST(StopDriverService, TheTickCountersWrapDoesNoHarm) {
  // The first sleep of 1000 ends at 0xFFFFFFE8 and the second passes zero to 976. The sleeps still
  // have to equal those of the same wait without a wrap.
  platform::testing::FakeClock clock{0xFFFFFC00}; // wraps 1024 ms into the wait
  platform::testing::FakeServiceManager services;
  services.clock = &clock;
  FakeService service{{Status(SERVICE_STOP_PENDING, 1000)}};
  service.afterStop = Status(SERVICE_STOP_PENDING, 1000);
  services.services["NPF"] = service;
  StopDriverService("NPF");
  EXPECT_EQ(clock.Sleeps(), (std::vector<DWORD>{1000, 1000, 1000, 1, 0}));
}

TEST(MainFrame, RemovesBothServicesInOrderEvenWhenStoppingFails) {
  platform::testing::FakeClock clock;
  platform::testing::FakeServiceManager services;
  services.clock = &clock;
  FakeService refuses{{Status(SERVICE_RUNNING)}};
  refuses.acceptsStop = false;
  services.services["NPF"] = refuses;
  services.services["SADP_NPF"] = FakeService{{Status(SERVICE_STOPPED)}};
  TheJournal().Clear();
  // Building the frame is what removes the services, so the journal is cleared just before it.
  CMainFrame frame;
  EXPECT_TRUE(services.services["NPF"].deleted);
  EXPECT_TRUE(services.services["SADP_NPF"].deleted);
  const auto deletions = Matching("DeleteService");
  EXPECT_EQ(deletions, (std::vector<std::string>{"DeleteService NPF", "DeleteService SADP_NPF"}));
  // NPF is opened twice, first to stop it and then again to delete it. The refused stop must not
  // prevent the second opening.
  EXPECT_EQ(Matching("OpenService NPF"),
            (std::vector<std::string>{"OpenService NPF 983551", "OpenService NPF 65536"}));
  EXPECT_EQ(services.openHandles(), 0);
}

} // namespace
