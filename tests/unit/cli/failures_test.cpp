/*
 * Pins the texts, paths and JSON that the command line shows or writes. Most tests run a table of
 * cases through one pure function and compare the whole text, or just the fragment that matters.
 * The exception is the pin file path, which depends on the process environment, so that test saves
 * and restores the variables it changes.
 */
#include "cli/cameras.h"
#include "cli/failures.h"
#include "cli/report.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The rules are filled by position: length, upper-case letters, digits, other characters, then the
// ban on the user name. A zero leaves its rule out, so {10, 2, 3, 0, 0} names three. One takes the
// singular, and "and" stands before the last rule.
TEST(PasswordRulesText, NamesEachRuleTheCameraStates) {
  struct Case {
    NET_DVR_PASSWORD_RULES rules;
    std::string text;
  } cases[] = {
      {{8, 0, 0, 0, 1}, "at least 8 characters, and not the user name in it"},
      {{1, 1, 1, 1, 0},
       "at least 1 character, at least 1 upper-case letter, at least 1 digit, and at least 1 character that "
       "is "
       "neither a letter nor a digit"},
      {{10, 2, 3, 0, 0}, "at least 10 characters, at least 2 upper-case letters, and at least 3 digits"},
      {{0, 0, 0, 2, 0}, "at least 2 characters that are neither letters nor digits"},
      {{0, 0, 0, 0, 0}, "no rule that it names"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(cli::PasswordRulesText(c.rules), c.text);
}

TEST(DeviceCodeText, EachNewCodeSaysItsCodeAndWhatToDo) {
  for (std::uint32_t code : {30u, 31u, 32u, 33u, 34u}) {
    const auto text = cli::DeviceCodeText(code);
    // The space after the full stop matters: advice has to follow the code, not end with it.
    EXPECT_NE(text.find("(error code " + std::to_string(code) + "). "), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(".")) << text;
  }
  EXPECT_NE(cli::DeviceCodeText(34).find("--allow-unencrypted-secrets"), std::string::npos);
  // A weak password: the camera's rules where known, else that it doesn't tell them.
  EXPECT_NE(cli::DeviceCodeText(33, NET_DVR_PASSWORD_RULES{8, 0, 0, 0, 1})
                .find("The camera asks for at least 8 characters, and not the user name in it."),
            std::string::npos);
  EXPECT_NE(cli::DeviceCodeText(33).find("does not tell its rules"), std::string::npos);
  // The older codes keep the callers' own wording.
  for (std::uint32_t code : {1u, 11u, 13u, 20u, 35u})
    EXPECT_EQ(cli::DeviceCodeText(code), "") << code;
}

TEST(DiscoveryFailureText, TheOnvifCodesSayWhatToDo) {
  EXPECT_EQ(cli::DiscoveryFailureText(6),
            "Address change refused: the camera refused the password (error code 6).");
  // A code without a text of its own still gives a full sentence with its number.
  EXPECT_EQ(cli::DiscoveryFailureText(99), "Address change refused: error code 99.");
  for (int code : {11, 12, 13})
    EXPECT_NE(cli::DiscoveryFailureText(code).find("(error code " + std::to_string(code) + "). "),
              std::string::npos);
  EXPECT_NE(cli::DiscoveryFailureText(13).find("cannot be told apart"), std::string::npos);
}

TEST(PinFilePath, FollowsTheStateFolderOrHome) {
  // Copies the value, since a later setenv may invalidate the pointer from getenv. An unset
  // variable stays nullopt, distinct from one set to an empty string.
  const auto keep = [](const char *name) {
    const char *value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto state = keep("XDG_STATE_HOME"), home = keep("HOME");
  setenv("HOME", "/home/installer", 1);
  setenv("XDG_STATE_HOME", "/var/state", 1);
  EXPECT_EQ(cli::PinFilePath(), "/var/state/launara/certificate-pins");
  // A relative value would follow the working directory: it is no state folder.
  setenv("XDG_STATE_HOME", "state", 1);
  EXPECT_EQ(cli::PinFilePath(), "/home/installer/.local/state/launara/certificate-pins");
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(cli::PinFilePath(), "/home/installer/.local/state/launara/certificate-pins");
  // The environment is shared by the whole process, so both variables go back, and one that was
  // unset is unset again. The checks above are EXPECT, which lets a failed test still get here.
  for (const auto &[name, value] : {std::pair{"XDG_STATE_HOME", state}, std::pair{"HOME", home}})
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
}

// The type has to be ONVIF and the login port equal to the HTTP port. ONVIF on 8080 with HTTP on
// 8080 is unencrypted, so the comparison is with the camera's own port, not 80; on 443 with HTTP
// on 80 it is encrypted.
TEST(Camera, OnlyAnOnvifCameraLoggingInOverItsHttpPortIsUnencrypted) {
  struct Case {
    std::string deviceType;
    std::uint16_t loginPort, httpPort;
    bool encrypted;
  } cases[] = {
      {"", 8000, 80, true},    {"LQ-5810A", 80, 80, true}, {"ONVIF", 80, 80, false},
      {"ONVIF", 443, 0, true}, {"ONVIF", 443, 80, true},   {"ONVIF", 8080, 8080, false},
  };
  for (const auto &c : cases) {
    cli::Camera camera;
    camera.deviceType = c.deviceType;
    camera.loginPort = c.loginPort;
    camera.httpPort = c.httpPort;
    EXPECT_EQ(camera.Encrypted(), c.encrypted) << c.deviceType << " " << c.loginPort << " " << c.httpPort;
    EXPECT_STREQ(camera.Protocol(), c.deviceType == "ONVIF" ? "onvif" : "native");
  }
}

TEST(ResultJson, TheFailuresLibraryAndCodeOrNull) {
  cli::ResultRow done{"02-4C-51-00-00-01", "", "192.168.1.101", true, "none", "done", "Set up.", false};
  EXPECT_TRUE(cli::ResultJson(done).ends_with(",\"library\":null,\"code\":null}"));
  // A copy, so only the library and code differ between the two rows.
  cli::ResultRow failed = done;
  failed.library = cli::Library::kDiscovery;
  failed.code = 12;
  EXPECT_TRUE(cli::ResultJson(failed).ends_with(",\"library\":\"discovery\",\"code\":12}"));
}

} // namespace
