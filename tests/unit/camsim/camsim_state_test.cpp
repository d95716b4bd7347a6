/*
 * Covers what surrounds the camera records: the state file, the store that guards changes, the
 * login throttle, the command line, the status text and the start of a whole simulator. State
 * tests write into a TempDir and load the result back, comparing whole Camera values. CameraStore
 * runs a change, saves it, commits it, answers the requester and only then tells its observers,
 * and the tests pin that order. The throttle tests pass in their own time points and never sleep.
 * The command line tests follow options from parsing to the addresses, protocols and settings of
 * each new camera.
 */
#include "camsim/camera_state.h"
#include "camsim/command_line.h"
#include "camsim/login_throttle.h"
#include "camsim/onvif/certificate.h"
#include "camsim/onvif/device_service.h"
#include "camsim/onvif/onvif_face.h"
#include "camsim/simulator.h"

#include "sdk/protocol/error_codes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace camsim {
namespace {

using namespace std::chrono_literals;

// Owns a fresh folder and deletes it with all its contents. Declare it before whatever writes into
// it: locals are destroyed in reverse order, so the folder then goes last.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable string and not a
    // literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "camsim-test-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// A native camera with values that are hard to store as text: a network name with a control byte,
// and a key with a byte that is not UTF-8 and a zero inside.
Camera SampleCamera() {
  Camera camera = MakeCamera(4, "127.0.0.6", 8000, "pw", SampleNetworks());
  camera.accounts[5].name = "operator"; // a named slot without a verifier
  // The lengths are given because the key has a zero as its fifth byte: built from the bare
  // literal it would end after four bytes. Both strings are 6 bytes long.
  camera.wifi = {true, std::string("caf\xc3\xa9\x01", 6), 0, 4, std::string("key\xff\x00z", 6)};
  camera.ipv4.dns1 = "127.0.0.53";
  return camera;
}

// An ONVIF camera whose settings are mostly set explicitly, so that a field lost in saving or
// loading shows up as a difference.
Camera SampleOnvifCamera() {
  Camera camera = MakeCamera(2, "127.0.0.4", 8000, "pw", {});
  camera.protocol = Protocol::kOnvif;
  camera.onvif = {.endpointReference = "urn:uuid:0a6dc791-2be6-4991-9af1-454778a1917a",
                  .httpPort = 8080,
                  .httpsPort = 0,
                  .http = false,
                  .https = true,
                  .clockOffsetSeconds = -7200,
                  .ntp = true,
                  .timeZone = "CET-1CEST,M3.5.0,M10.5.0/3",
                  .daylightSavings = true,
                  .dnsFromDhcp = true,
                  .certificatePem = {},
                  .privateKeyPem = {}};
  // Made on the first call and kept for the rest of the run, so later calls reuse the same pair
  // and don't generate keys again. This works because the camera is made from the same arguments
  // each time.
  static const auto certificate = MakeSelfSignedCertificate(camera.serial);
  camera.onvif.certificatePem = certificate->certificatePem;
  camera.onvif.privateKeyPem = certificate->privateKeyPem;
  // ONVIF accounts carry the password itself beside the verifier, so the state file must bring
  // both back.
  camera.accounts[0].password = "pw";
  // The control byte in the password must survive the file, and the status test checks that its
  // escaped form is not shown.
  camera.accounts[1] = {.name = "viewer", .verifier = {}, .password = "p\x01w", .level = AccountLevel::kUser};
  return camera;
}

TEST(CameraState, SaveAndLoadGiveTheSameCamerasInAPrivateFile) {
  TempDir dir;
  const auto path = dir.path / "state.json";
  // Mixes both protocols, port 0 and empty network lists, so that defaults and empty values make
  // the round trip too.
  const std::vector<Camera> cameras{SampleCamera(), MakeCamera(1, "127.0.0.3", 0, "other", {}),
                                    SampleOnvifCamera()};
  std::string error;
  ASSERT_TRUE(SaveCameras(path, cameras, error)) << error;
  auto loaded = LoadCameras(path, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(*loaded, cameras);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Nothing else is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

TEST(CameraState, LoadRefusesBrokenFiles) {
  TempDir dir;
  const auto path = dir.path / "state.json";
  std::string error;
  ASSERT_TRUE(SaveCameras(path, {SampleCamera(), SampleOnvifCamera()}, error));
  std::ifstream in(path);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Changes the first match only. The check that the text was found points to the case to correct
  // when the file's format changes.
  auto replaced = [&](const std::string &from, const std::string &to) {
    std::string text = good;
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // Each text breaks one thing in a file that loads. Slot 5 turned into 0 gives two accounts in
  // one slot, and the hex name cut to a single digit has half a byte. HTTPS turned off leaves the
  // ONVIF camera with no service, since its HTTP is off already. The last case keeps the JSON well
  // formed: the time zone becomes empty and its remainder moves to a key named x.
  const std::string cases[] = {
      "",
      good.substr(0, good.size() / 2),
      replaced("\"version\": 1", "\"version\": 2"),
      replaced("\"address\": \"127.0.0.6\"", "\"address\": \"127.0.0.600\""),
      replaced("\"mac\": \"02-4C-51-00-00-05\"", "\"mac\": \"02:4C:51:00:00:05\""),
      replaced("\"slot\": 0", "\"slot\": 32"),
      replaced("\"slot\": 5", "\"slot\": 0"),
      replaced("\"loginPort\": 8000", "\"loginPort\": 70000"),
      replaced("\"channel\": 6", "\"channel\": -6"),
      replaced("\"ssidHex\": \"636166c3a901\"", "\"ssidHex\": \"6\""),
      "{\"version\": 1, \"cameras\": []}",
      replaced("\"protocol\": \"onvif\"", "\"protocol\": \"ONVIF\""),
      replaced("\"endpointReference\": \"urn:uuid:0a6dc791", "\"endpointReference\": \"urn:uuid:0A6DC791"),
      replaced("\"endpointReference\": \"urn:uuid:", "\"endpointReference\": \"uuid:"),
      replaced("\"httpPort\": 8080", "\"httpPort\": 65536"),
      replaced("\"https\": true", "\"https\": false"),
      replaced("\"clockOffsetSeconds\": -7200", "\"clockOffsetSeconds\": -999999999999"),
      replaced("\"level\": \"User\"", "\"level\": \"Anonymous\""),
      replaced("\"timeZone\": \"CET", "\"timeZone\": \"\", \"x\": \""),
  };
  for (const auto &text : cases) {
    // The stream is a temporary that is closed at the end of the statement, so the text is on disk
    // before it is loaded.
    std::ofstream(path, std::ios::trunc) << text;
    // Cleared so that a message from the case before can't pass for this one's.
    error.clear();
    EXPECT_FALSE(LoadCameras(path, error)) << text.substr(0, 80);
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(LoadCameras(dir.path / "missing.json", error));
}

TEST(CameraState, FilesWithoutProtocolsHoldNativeCameras) {
  TempDir dir;
  const auto path = dir.path / "state.json";
  std::string error;
  const Camera camera = SampleCamera(); // one: each has a verifier of its own
  ASSERT_TRUE(SaveCameras(path, {camera}, error));
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The comma belongs to the erased text, otherwise the JSON would no longer parse and the load
  // would fail for another reason.
  const std::string key = "\"protocol\": \"native\",";
  ASSERT_NE(text.find(key), std::string::npos);
  text.erase(text.find(key), key.size());
  std::ofstream(path, std::ios::trunc) << text;
  auto loaded = LoadCameras(path, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->at(0), camera);
}

TEST(CameraState, EndpointReferencesAreFreshVersion4Uuids) {
  const std::string first = NewEndpointReference(), second = NewEndpointReference();
  EXPECT_TRUE(IsEndpointReference(first)) << first;
  EXPECT_NE(first, second);
  // The prefix urn:uuid: takes 9 characters. Within the UUID, character 14 is the version digit
  // and character 19 holds the variant, which is 8, 9, a or b.
  EXPECT_EQ(first[9 + 14], '4') << first;
  EXPECT_NE(std::string("89ab").find(first[9 + 19]), std::string::npos) << first;
  // Besides the empty ones: a last group one digit short, a UUID without its prefix, and one with
  // a letter in place of the first dash.
  for (const char *bad :
       {"", "urn:uuid:", "urn:uuid:0a6dc791-2be6-4991-9af1-454778a1917",
        "0a6dc791-2be6-4991-9af1-454778a1917a", "urn:uuid:0a6dc791x2be6-4991-9af1-454778a1917a"})
    EXPECT_FALSE(IsEndpointReference(bad)) << bad;
}

TEST(CameraStore, UpdateSavesBeforeItCommitsAndAnswersBeforeItTellsObservers) {
  TempDir dir;
  const auto path = dir.path / "state.json";
  CameraStore store(path, {SampleCamera()});
  std::vector<std::pair<std::string, std::string>> seen;
  store.AddObserver([&](std::size_t, const Camera &before, const Camera &after) {
    seen.emplace_back(before.label, after.label);
  });
  // The one who asked hears of the change once it is committed, before any observer follows it.
  std::vector<std::string> answered;
  const auto answer = [&] {
    // Runs inside Update and reads the store, so Update must let the same thread call Get at this
    // point. The text records both facts at once: the label already committed, and how many
    // observers had been told.
    answered.push_back(store.Get(0).label + " after " + std::to_string(seen.size()));
  };
  EXPECT_EQ(store.Update(
                0, [](Camera &c) { return c.label = "Hall", sdk::protocol::kNoError; }, answer),
            sdk::protocol::kNoError);
  std::string error;
  EXPECT_EQ(LoadCameras(path, error)->at(0).label, "Hall");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].second, "Hall");
  EXPECT_EQ(answered, std::vector<std::string>{"Hall after 0"});

  // A refused change and a change that can't be saved both leave everything as it was.
  EXPECT_EQ(store.Update(
                0,
                [](Camera &c) {
                  // The label is changed before the refusal, so the store has to drop whatever the
                  // callback did when it returns an error.
                  c.label = "Yard";
                  return std::uint32_t{sdk::protocol::kMalformedField};
                },
                answer),
            sdk::protocol::kMalformedField);
  // The folder doesn't exist, so saving fails after the callback has agreed to the change.
  CameraStore unsaveable(dir.path / "no-such-folder" / "state.json", {SampleCamera()});
  EXPECT_EQ(unsaveable.Update(
                0, [](Camera &c) { return c.label = "Yard", sdk::protocol::kNoError; }, answer),
            sdk::protocol::kStorageFailed);
  EXPECT_EQ(unsaveable.Get(0).label, SampleCamera().label);
  EXPECT_EQ(store.Get(0).label, "Hall");
  // Both counts still stand at one from the first update: neither failure told an observer or gave
  // an answer.
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(answered.size(), 1u);
}

TEST(CameraState, DottedAddressesAndMasks) {
  struct Case {
    const char *text;
    bool address;
    bool mask;
  } cases[] = {
      {"192.168.1.64", true, false},
      {"255.255.255.0", true, true},
      {"255.0.0.0", true, true},
      {"255.255.255.255", true, true},
      {"0.0.0.0", true, false},
      {"255.0.255.0", true, false},
      {"192.168.1", false, false},
      {"192.168.1.256", false, false},
      {"192.168.01.1", false, false},
      {"192.168.1.1 ", false, false},
      {"", false, false},
      {"1.2.3.4.5", false, false},
      {"0x7f.0.0.1", false, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(IsDottedIpv4(c.text), c.address) << c.text;
    EXPECT_EQ(IsSubnetMask(c.text), c.mask) << c.text;
  }
}

TEST(LoginThrottle, DelayGrowsFromTheFirstToTheCap) {
  const ThrottlePolicy policy{100ms, 1000ms};
  // The delay doubles with each failure: the fifth would wait 1600 ms and is held at the cap of
  // 1000. The row with 60 guards against overflow, as 100 doubled 59 times no longer fits in 64
  // bits.
  const std::pair<unsigned, std::chrono::milliseconds> table[] = {
      {0, 0ms}, {1, 100ms}, {2, 200ms}, {3, 400ms}, {4, 800ms}, {5, 1000ms}, {60, 1000ms}};
  for (auto [failures, delay] : table)
    EXPECT_EQ(LoginThrottle::DelayAfter(policy, failures), delay) << failures;

  // One attempt after the other: each refusal waits its grown delay after the attempt.
  const LoginThrottle::Clock::time_point t{std::chrono::hours(1)};
  // The second claim comes after the first one's turn has passed, so its 200 ms run from its own
  // moment. After a success the count starts over at 100 ms.
  LoginThrottle throttle(policy);
  EXPECT_EQ(throttle.Claim(0, t), t + 100ms);
  EXPECT_EQ(throttle.Claim(0, t + 1s), t + 1s + 200ms);
  throttle.RecordSuccess(0);
  EXPECT_EQ(throttle.Claim(0, t + 2s), t + 2s + 100ms);
}

TEST(LoginThrottle, ParallelAttemptsQueueOnTheAccountsSchedule) {
  LoginThrottle throttle(ThrottlePolicy{100ms, 1000ms});
  const LoginThrottle::Clock::time_point t{std::chrono::hours(1)};
  // Attempts at the same moment are refused one after the other, never together; one whose turn lies
  // beyond twice the cap is not checked.
  EXPECT_EQ(throttle.Claim(0, t), t + 100ms);
  // Each turn starts where the one before it ended: 100, then 200 more makes 300, then 400 more
  // makes 700, then 800 more makes 1500.
  EXPECT_EQ(throttle.Claim(0, t), t + 300ms);
  EXPECT_EQ(throttle.Claim(0, t), t + 700ms);
  EXPECT_EQ(throttle.Claim(0, t), t + 1500ms);
  // A fifth turn would fall at 1500 + 1000 = 2500 ms, past the limit of twice the cap, 2000 ms.
  // Measured from 1500 ms on, the same turn is only 1000 ms away and is granted.
  EXPECT_EQ(throttle.Claim(0, t), std::nullopt);
  // Another account has a schedule of its own.
  EXPECT_EQ(throttle.Claim(1, t), t + 100ms);
  // Once the queue drains, the account is served again, and a proven password clears its count.
  EXPECT_EQ(throttle.Claim(0, t + 1500ms), t + 2500ms);
  throttle.RecordSuccess(0);
  EXPECT_EQ(throttle.Claim(0, t + 3s), t + 3s + 100ms);
}

TEST(LoginThrottle, AProvenClaimGivesItsTurnBack) {
  // A client that proves its password with every request, many a second, is never pushed out of turn.
  LoginThrottle throttle(ThrottlePolicy{100ms, 1000ms});
  const LoginThrottle::Clock::time_point t{std::chrono::hours(1)};
  for (int i = 0; i < 50; ++i) {
    const auto turn = throttle.Claim(0, t + std::chrono::milliseconds(i));
    // If the turn were not given back, the second request would have to queue behind the first
    // one's 100 ms and could not get the turn expected here, 101 ms after t.
    ASSERT_EQ(turn, t + std::chrono::milliseconds(i) + 100ms) << "request " << i;
    throttle.RecordSuccess(0, turn);
  }
  // A later claim keeps its turn: a success only gives back its own.
  const auto proven = throttle.Claim(0, t + 1s);
  // Queued behind the proven claim: that one's turn is 100 ms after t + 1s, this one's 200 ms
  // later, at 300 ms.
  const auto guess = throttle.Claim(0, t + 1s);
  throttle.RecordSuccess(0, proven);
  // The success clears the count, so the delay is back at 100 ms, but it is added to the turn
  // still held by the other claim: 300 + 100 = 400 ms.
  EXPECT_EQ(throttle.Claim(0, t + 1s), *guess + 100ms);
}

TEST(CommandLine, ReadsOptionsForNewCameras) {
  std::string error;
  // The network name may hold commas. The five numbers are the last fields, so a,b remains the
  // name.
  auto line = ParseCommandLine({"--cameras", "2", "--address", "127.0.0.10", "--port", "0",
                                "--generate-password", "--wifi", "a,b,0,2,6,70,54", "--state", "/tmp/x.json"},
                               error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->action, Action::kRun);
  EXPECT_EQ(line->port, 0);
  EXPECT_EQ(line->passwordSource, PasswordSource::kGenerate);
  ASSERT_EQ(line->networks.size(), 1u);
  EXPECT_EQ(line->networks[0], (VisibleNetwork{"a,b", 0, 2, 6, 70, 54}));
  EXPECT_TRUE(line->labels.empty());
  // With --address and a count, the addresses go up by one from the first.
  EXPECT_EQ(CameraAddresses(*line, error), (std::vector<std::string>{"127.0.0.10", "127.0.0.11"}));

  line = ParseCommandLine(
      {"--camera-address", "127.0.0.7", "--camera-address", "127.0.0.3", "--password-stdin"}, error);
  ASSERT_TRUE(line) << error;
  // Nobody gave a count: it follows from the number of --camera-address options, whose order is
  // kept.
  EXPECT_EQ(line->cameras, 2u);
  EXPECT_EQ(CameraAddresses(*line, error), (std::vector<std::string>{"127.0.0.7", "127.0.0.3"}));
  line = ParseCommandLine({"--cameras", "2", "--label", "Hall, east;door", "--password-stdin"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->labels, (std::vector<std::string>{"Hall, east;door"}));
  EXPECT_EQ(ParseCommandLine({}, error)->networks, SampleNetworks());
  EXPECT_EQ(ParseCommandLine({"status"}, error)->action, Action::kStatus);
  EXPECT_EQ(ParseCommandLine({"check-wifi-key", "--camera", "2"}, error)->camera, 2u);
}

TEST(CommandLine, ProtocolsGoInOrderAndTheLastHoldsForTheRest) {
  const struct {
    std::vector<std::string> args;
    std::vector<Protocol> protocols; // of the new cameras
  } cases[] = {
      {{"--cameras", "2"}, {Protocol::kNative, Protocol::kNative}},
      {{"--cameras", "3", "--protocol", "onvif"}, {Protocol::kOnvif, Protocol::kOnvif, Protocol::kOnvif}},
      {{"--cameras", "3", "--protocol", "native", "--protocol", "onvif"},
       {Protocol::kNative, Protocol::kOnvif, Protocol::kOnvif}},
      {{"--protocol", "onvif", "--protocol", "native", "--cameras", "2"},
       {Protocol::kOnvif, Protocol::kNative}},
  };
  for (const auto &c : cases) {
    std::string error;
    auto line = ParseCommandLine(c.args, error);
    ASSERT_TRUE(line) << error;
    std::vector<Protocol> protocols;
    // Asks for each camera by index, including those past the last --protocol, which take that
    // last one.
    for (std::size_t i = 0; i < line->cameras; ++i)
      protocols.push_back(NewCameraProtocol(*line, i));
    EXPECT_EQ(protocols, c.protocols) << c.args.back();
  }

  std::string error;
  // The value -7200 starts with a dash and must still be read as the offset, not as an option.
  auto line = ParseCommandLine({"--protocol", "onvif", "--http-port", "8080", "--https-port", "0",
                                "--no-http", "--clock-offset", "-7200"},
                               error);
  ASSERT_TRUE(line) << error;
  EXPECT_TRUE(line->creationOptionsGiven);
  EXPECT_EQ(
      line->onvif,
      (OnvifSettings{
          .httpPort = 8080, .httpsPort = 0, .http = false, .https = true, .clockOffsetSeconds = -7200}));
  line = ParseCommandLine({"--protocol", "onvif"}, error);
  EXPECT_EQ(line->onvif, OnvifSettings{});
}

TEST(CommandLine, OnvifOptionsApplyFromTheCameraOfTheLastProtocolOn) {
  // A camera two hours ahead serving both, an HTTP-only one, an HTTPS-only one, and the rest like the last.
  std::string error;
  auto line = ParseCommandLine({"--cameras", "4", "--protocol", "onvif", "--clock-offset", "7200",
                                "--protocol", "onvif", "--clock-offset", "0", "--no-https", "--protocol",
                                "onvif", "--no-http", "--https-port", "8443"},
                               error);
  ASSERT_TRUE(line) << error;
  // By default both services are on. Turning HTTPS off for the second camera doesn't carry over to
  // the third, which has it on again, and the fourth has no --protocol of its own and repeats the
  // third.
  const OnvifSettings expected[] = {
      {.clockOffsetSeconds = 7200},
      {.https = false},
      {.httpsPort = 8443, .http = false},
      {.httpsPort = 8443, .http = false},
  };
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(NewCameraOnvif(*line, i), expected[i]) << "camera " << i + 1;
  // Options before the first --protocol apply from the first camera on.
  line = ParseCommandLine({"--cameras", "2", "--no-https", "--protocol", "onvif"}, error);
  ASSERT_TRUE(line) << error;
  // Index 1 is the second camera, so this also shows that the early option reaches past the first.
  EXPECT_EQ(NewCameraOnvif(*line, 1), (OnvifSettings{.https = false}));
}

TEST(CommandLine, RefusesBadInputWithAReason) {
  // Some cases are wrong only in combination: two labels or two protocols for the single default
  // camera, a count of 3 beside one --camera-address, a first delay above its cap, or ONVIF
  // options for a native camera. Others step just past a limit: a 33 byte network name, port
  // 65536, or 251 cameras.
  const std::vector<std::vector<std::string>> cases = {
      {"--cameras"},
      {"--cameras", "251"},
      {"--cameras", "-1"},
      {"--port", "65536"},
      {"--address", "localhost"},
      {"--address", "dhcp"},
      {"--mask", "255.0.255.0"},
      {"--gateway", "router"},
      {"--wifi", ",0,2,6,70,54"},
      {"--wifi", "name,0,2,6,70"},
      {"--wifi", "name,0,2,6,70,x"},
      {"--wifi", std::string(33, 'n') + ",0,2,6,70,54"},
      {"--wifi", "\xff,0,2,6,70,54"},
      {"--label", ""},
      {"--label", std::string(48, 'l')},
      {"--label", "\xff"},
      {"--label", "one", "--label", "two"},
      {"--password-file", "a", "--password-stdin"},
      {"--address", "127.0.0.2", "--camera-address", "127.0.0.3"},
      {"--cameras", "3", "--camera-address", "127.0.0.3"},
      {"--fail-delay", "500", "--fail-delay-cap", "100"},
      {"--idle-timeout", "0"},
      {"--max-sessions", "0"},
      {"--state", ""},
      {"status", "--fresh"},
      {"check-wifi-key"},
      {"check-wifi-key", "--camera", "0"},
      {"--password"},
      {"--protocol", "sadp"},
      {"--protocol", "onvif", "--protocol", "onvif"},
      {"--http-port", "80"},
      {"--protocol", "native", "--clock-offset", "60"},
      {"--protocol", "onvif", "--no-http", "--no-https"},
      {"--protocol", "onvif", "--https-port", "65536"},
      {"--protocol", "onvif", "--clock-offset", "1e3"},
      {"--protocol", "onvif", "--clock-offset", "400000000"},
  };
  for (const auto &args : cases) {
    std::string error;
    EXPECT_FALSE(ParseCommandLine(args, error)) << args[0];
    EXPECT_FALSE(error.empty());
    // The reason has to be a single line.
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
  std::string error;
  auto line = ParseCommandLine({"--address", "127.0.0.250", "--cameras", "6", "--password-stdin"}, error);
  ASSERT_TRUE(line);
  EXPECT_FALSE(CameraAddresses(*line, error));
}

TEST(CommandLine, NewCamerasTakeTheMaskAndGatewayOrALeaseFromThePool) {
  std::string error;
  auto line = ParseCommandLine({"--camera-address", "dhcp", "--camera-address", "192.168.1.64", "--mask",
                                "255.255.255.0", "--gateway", "192.168.1.1", "--camera-address", "dhcp",
                                "--password-stdin"},
                               error);
  ASSERT_TRUE(line) << error;
  // The pool's first address is taken by a fixed camera: the leases skip it.
  auto pool = AddressPool::Parse("192.168.1.64-192.168.1.66/24,192.168.1.254");
  // One MAC address per camera, in the order of the cameras. Leases are tied to them.
  const std::vector<MacAddress> macs = {{2, 0, 0, 0, 0, 1}, {2, 0, 0, 0, 0, 2}, {2, 0, 0, 0, 0, 3}};
  auto settings = NewCameraSettings(*line, *pool, macs, error);
  ASSERT_TRUE(settings) << error;
  // The first camera gets .65 although the fixed camera holding .64 comes after it, so fixed
  // addresses have to be set aside before any lease is given. Leased cameras take mask and gateway
  // from the pool, here /24 and .254, while the fixed one takes them from the options.
  EXPECT_EQ(*settings, (std::vector<Ipv4Settings>{
                           {"192.168.1.65", "255.255.255.0", "192.168.1.254", true, "", ""},
                           {"192.168.1.64", "255.255.255.0", "192.168.1.1", false, "", ""},
                           {"192.168.1.66", "255.255.255.0", "192.168.1.254", true, "", ""},
                       }));
  // 0xc0a80141 is 192.168.1.65. The same MAC address gets the same lease when it asks again.
  EXPECT_EQ(pool->Lease(macs[0], {}), 0xc0a80141u) << "the pool keeps the camera's lease";

  // A pool with one address serves the first camera only. The second is fixed and needs none, so
  // the third goes without, and the message counts cameras from one.
  auto small = AddressPool::Parse("192.168.1.65-192.168.1.65/24");
  EXPECT_FALSE(NewCameraSettings(*line, *small, macs, error));
  EXPECT_NE(error.find("camera 3"), std::string::npos) << error;

  line = ParseCommandLine({"--password-stdin"}, error);
  settings = NewCameraSettings(*line, *pool, macs, error);
  ASSERT_TRUE(settings) << error;
  EXPECT_EQ(*settings, (std::vector<Ipv4Settings>{{"127.0.0.2", "255.0.0.0", "", false, "", ""}}))
      << "a loopback address by default";
}

TEST(CommandLine, StatusIsReadableAndHoldsNoSecret) {
  Camera camera = SampleCamera();
  // Sent raw to a terminal, this sequence would clear the screen.
  camera.label = "Hall\x1b[2J";
  const std::string text = FormatStatus({camera});
  EXPECT_NE(text.find("02-4C-51-00-00-05"), std::string::npos);
  EXPECT_NE(text.find("admin (password set) operator (no password)"), std::string::npos) << text;
  EXPECT_NE(text.find("Hall\\x1b[2J"), std::string::npos)
      << "control bytes are shown, not sent to the terminal";
  // The accented letter is valid UTF-8 and stays as it is; only the control byte after it is
  // escaped.
  EXPECT_NE(text.find("caf\xc3\xa9\\x01, mode 0, security 4, key set"), std::string::npos) << text;
  // The key must appear neither raw nor in escaped form, so both spellings are looked for.
  EXPECT_EQ(text.find("key\xff"), std::string::npos);
  EXPECT_EQ(text.find("\\xff"), std::string::npos);

  const std::string onvif = FormatStatus({SampleOnvifCamera()});
  EXPECT_NE(
      onvif.find(
          "  protocol    onvif\n  endpoint    urn:uuid:0a6dc791-2be6-4991-9af1-454778a1917a\n"
          "  HTTP        off\n  HTTPS       port 0\n  clock       -7200 s from the host's, NTP, time zone "
          "CET-1CEST,M3.5.0,M10.5.0/3, daylight saving\n  DNS from    DHCP\n"),
      std::string::npos)
      << onvif;
  EXPECT_NE(onvif.find("admin (Administrator, password set) viewer (User, no password)"), std::string::npos);
  // The password is searched for in its escaped spelling, because that is how the status would
  // print its control byte.
  for (const char *secret : {"p\\x01w", "PRIVATE KEY", "passwordHex"})
    EXPECT_EQ(onvif.find(secret), std::string::npos) << secret;
  EXPECT_EQ(onvif.find("login port"), std::string::npos);
  EXPECT_NE(text.find("  protocol    native\n  login port  8000\n"), std::string::npos) << text;
}

TEST(Simulator, AnOnvifCameraGetsItsFaceInPlaceOfTheLoginServer) {
  TempDir dir;
  // A camera from a state file older than its HTTPS face gets its certificate when it starts.
  Camera onvif = SampleOnvifCamera();
  onvif.onvif.certificatePem.clear();
  onvif.onvif.privateKeyPem.clear();
  // Camera 0 is native and asks for port 0, which lets the system choose a free one. The checks
  // below therefore only ask for a port other than 0.
  CameraStore store(dir.path / "state.json", {MakeCamera(0, "127.0.0.2", 0, "pw", {}), onvif});
  SimulatorOptions options;
  options.moveInterfaceAddresses = false;
  Simulator simulator(store, options);
  std::string error;
  ASSERT_TRUE(simulator.Start(error)) << error;
  EXPECT_NE(simulator.ListeningPort(0), 0);
  // The two kinds exclude each other: the native camera has no ONVIF face, and the ONVIF camera
  // reports 0 as its login port.
  EXPECT_EQ(simulator.Onvif(0), nullptr);
  EXPECT_EQ(simulator.ListeningPort(1), 0);
  ASSERT_NE(simulator.Onvif(1), nullptr);
  EXPECT_EQ(simulator.Onvif(1)->Index(), 1u);
  EXPECT_EQ(simulator.Onvif(1)->Device().HttpPort(), 0) << "HTTP is off";
  EXPECT_NE(simulator.Onvif(1)->Device().HttpsPort(), 0) << "a free port was chosen";
  // The certificate made at the start is written back to the store, not just kept by the running
  // face.
  EXPECT_NE(store.Get(1).onvif.certificatePem.find("BEGIN CERTIFICATE"), std::string::npos);
  // An address change of the ONVIF camera reaches its face, not a login server it doesn't have.
  EXPECT_EQ(store.Update(1, [](Camera &c) { return c.ipv4.address = "127.0.0.9", sdk::protocol::kNoError; }),
            sdk::protocol::kNoError);
  // Stopped while the store and the folder still exist, since both outlive the simulator here.
  simulator.Stop();
}

} // namespace
} // namespace camsim
