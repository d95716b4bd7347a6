// A LAN for the ONVIF tests, in a network namespace that the test makes: one cable whose near end carries
// the computer's addresses (192.168.1.2 to .4) and the cameras' (a native one at .63, ONVIF ones at .64,
// .65 and, when asked for, .66), and the simulator that runs them there.
#pragma once

#include "camsim/simulator.h"
#include "tests/support/netns/netns.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class OnvifLanTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!netns::Available())
      GTEST_SKIP() << "needs root and ip(8) to make network namespaces";
    ns_ = std::make_unique<netns::Namespace>("onvifdisc");
    // A cable whose far end is up, so that the near end carries the cameras' addresses and multicast.
    ASSERT_TRUE(ns_->Ip({"link", "add", "lan0", "type", "veth", "peer", "name", "lan1"}));
    ASSERT_TRUE(ns_->Ip({"link", "set", "lan1", "up"}));
    ASSERT_TRUE(ns_->Ip({"link", "set", "lan0", "up"}));
    for (const char *address : {"192.168.1.2/24", "192.168.1.3/24", "192.168.1.4/24", "192.168.1.63/24",
                                "192.168.1.64/24", "192.168.1.65/24", "192.168.1.66/24"})
      ASSERT_TRUE(ns_->Ip({"address", "add", address, "dev", "lan0"}));
  }
  void TearDown() override {
    if (ns_)
      ns_->Within([&] {
        simulator_.reset();
        store_.reset();
      });
  }
  // A native camera at .63 and onvifCameras ONVIF ones from .64 on (two, or three), all with the password
  // "pw", as adjust leaves them; call within the namespace.
  void StartCameras(const camsim::SimulatorOptions &options,
                    const std::function<void(std::vector<camsim::Camera> &)> &adjust = {},
                    std::size_t onvifCameras = 2) {
    std::vector<camsim::Camera> cameras;
    for (std::size_t i = 0; i <= onvifCameras; ++i) {
      cameras.push_back(camsim::MakeCamera(i, "192.168.1." + std::to_string(63 + i), 8000, "pw", {}));
      cameras.back().ipv4.mask = "255.255.255.0";
      if (i > 0) {
        cameras.back().protocol = camsim::Protocol::kOnvif;
        cameras.back().onvif.endpointReference = camsim::NewEndpointReference();
        // An ONVIF login proves the password itself.
        cameras.back().accounts[0].password = "pw";
      }
    }
    if (adjust)
      adjust(cameras);
    store_ = std::make_unique<camsim::CameraStore>(temp_.Path() + "/cameras.json", cameras);
    simulator_ = std::make_unique<camsim::Simulator>(*store_, options);
    std::string error;
    ASSERT_TRUE(simulator_->Start(error)) << error;
  }
  std::string Endpoint(std::size_t index) { return store_->Get(index).onvif.endpointReference; }

  testsupport::TempDir temp_;
  std::unique_ptr<netns::Namespace> ns_;
  std::unique_ptr<camsim::CameraStore> store_;
  std::unique_ptr<camsim::Simulator> simulator_;
};
