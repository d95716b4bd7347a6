// The program's side of the page bridge over its real socket, with a scripted extension on a thread of its
// own standing in for the web process.
#include "platform/browser/page_bridge.h"

#include "platform/browser/browser_control.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_message_loop.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <glib/gstdio.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace platform;
using namespace platform::bridge;

// The web process's end of the socket, with blocking reads as the extension does them.
class Peer {
public:
  explicit Peer(const std::string &path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    connected_ = connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  }
  ~Peer() { close(fd_); }
  bool Connected() const { return connected_; }
  // True once the program has closed its end; never waits.
  bool ClosedByProgram() const {
    char byte;
    return recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK) == 0;
  }
  // False once the program has closed the connection.
  bool Send(const Message &message) {
    std::string line = Encode(message);
    return send(fd_, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
  }
  // The next message, or nullopt when the program closed the connection.
  std::optional<Message> Receive() {
    for (;;) {
      if (auto line = buffer_.NextLine())
        return Decode(*line);
      char chunk[4096];
      ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0)
        return std::nullopt;
      buffer_.Append(chunk, static_cast<std::size_t>(n));
    }
  }

private:
  int fd_ = -1;
  bool connected_ = false;
  LineBuffer buffer_;
};

// Runs a peer's script on its own thread; the destructor waits for it.
class PeerThread {
public:
  PeerThread(const std::string &path, std::function<void(Peer &)> script)
      : thread_([this, path, script = std::move(script)] {
          {
            Peer peer(path);
            if (peer.Connected())
              script(peer);
          }
          finished_ = true;
        }) {}
  ~PeerThread() { thread_.join(); }
  bool Finished() const { return finished_; }

private:
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

// Runs the main loop until done, or fails the test after a generous bound.
void RunUntil(const std::function<bool()> &done) {
  gint64 deadline = g_get_monotonic_time() + 10 * G_USEC_PER_SEC;
  // Wakes the loop now and then so that a condition set by another thread is seen.
  guint wake = g_timeout_add(
      20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && g_get_monotonic_time() < deadline)
    g_main_context_iteration(nullptr, TRUE);
  g_source_remove(wake);
  ASSERT_TRUE(done()) << "the bridge did not finish in time";
}

// The external object: records what its methods receive, and lets a test script what they do.
class Methods : public DispatchTarget {
public:
  std::vector<std::string> journal;
  std::function<void()> onCallsPage;

  void Report(const VARIANT &a, const VARIANT &b, const VARIANT &c) {
    for (const VARIANT *v : {&a, &b, &c})
      journal.push_back("vt " + std::to_string(v->vt));
  }
  void CallsPage() {
    journal.push_back("enter");
    if (onCallsPage)
      onCallsPage();
    journal.push_back("leave");
  }
  void Fails() { AfxThrowOleException(E_OUTOFMEMORY); }

  std::span<const DispatchMethod> GetDispatchMap() const override {
    static const DispatchMethod map[] = {DispMethod<&Methods::Report>("CB_Report"),
                                         DispMethod<&Methods::CallsPage>("CB_CallsPage"),
                                         DispMethod<&Methods::Fails>("CB_Fails")};
    return map;
  }
};

class Host : public BrowserHost {
public:
  explicit Host(Methods &methods) : object_(ComPtr<IDispatch>::Attach(DispatchObject::Create(methods))) {}
  HRESULT GetExternal(IDispatch **dispatch) override {
    object_->AddRef();
    *dispatch = object_.Get();
    return S_OK;
  }
  void OnCommand(UINT) override {}
  void OnCloseRequest() override {}

private:
  ComPtr<IDispatch> object_;
};

class PageBridgeTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(bridge->Listen(error)) << error;
    bridge->SetHost(&host);
  }
  std::string Path() const { return bridge->SocketPath(); }
  Hello GoodHello() const { return Hello{bridge->Token()}; }

  std::shared_ptr<PageBridge> bridge = std::make_shared<PageBridge>();
  Methods methods;
  Host host{methods};
};

WireValue Text(std::string text) {
  WireValue value;
  value.kind = WireValue::Kind::String;
  value.text = std::move(text);
  return value;
}

TEST_F(PageBridgeTest, SocketFolderIsTheUsersAlone) {
  struct stat info {};
  ASSERT_EQ(stat(bridge->Folder().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(info.st_uid, geteuid());
  EXPECT_EQ(bridge->Token().size(), 64u);
  EXPECT_NE(bridge->Token(), std::make_shared<PageBridge>()->Token());
}

TEST_F(PageBridgeTest, ExternalCallReachesTheMethodWithTypedArguments) {
  std::optional<Message> reply;
  PeerThread peer(Path(), [&](Peer &p) {
    p.Send(GoodHello());
    WireValue number;
    number.kind = WireValue::Kind::Number;
    number.number = 42;
    p.Send(ExternalCall{5, "cb_REPORT", {Text(""), number}});
    reply = p.Receive();
  });
  RunUntil([&] { return peer.Finished(); });
  EXPECT_EQ(methods.journal, (std::vector<std::string>{"vt 8", "vt 3", "vt 10"}));
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, Message(ExternalEnd{5, S_OK}));
}

TEST_F(PageBridgeTest, FailuresReachTheScriptAsTheirCode) {
  struct Case {
    ExternalCall call;
    HRESULT expected;
  } cases[] = {
      {{1, "CB_Fails", {}}, E_OUTOFMEMORY},
      {{2, "CB_Report", {Text("a"), Text("b"), Text("c"), Text("surplus")}}, DISP_E_BADPARAMCOUNT},
      {{3, "CB_Nothing", {}}, DISP_E_UNKNOWNNAME},
  };
  std::vector<std::optional<Message>> replies;
  PeerThread peer(Path(), [&](Peer &p) {
    p.Send(GoodHello());
    for (const auto &c : cases) {
      p.Send(c.call);
      replies.push_back(p.Receive());
    }
  });
  RunUntil([&] { return peer.Finished(); });
  ASSERT_EQ(replies.size(), std::size(cases));
  for (std::size_t i = 0; i < replies.size(); ++i) {
    ASSERT_TRUE(replies[i]);
    EXPECT_EQ(*replies[i], Message(ExternalEnd{cases[i].call.id, cases[i].expected})) << cases[i].call.method;
  }
  EXPECT_TRUE(methods.journal.empty()) << "the surplus argument must stop the method";
}

TEST_F(PageBridgeTest, PageFunctionMayCallBackIntoTheProgram) {
  std::optional<PageOutcome> outcome;
  methods.onCallsPage = [&] { outcome = bridge->Request("CB_ResultX", {"1", ""}); };
  std::optional<Message> request, innerEnd, outerEnd;
  PeerThread peer(Path(), [&](Peer &p) {
    p.Send(GoodHello());
    p.Send(ExternalCall{1, "CB_CallsPage", {}});
    request = p.Receive();
    // The page function calls an external method before it returns.
    p.Send(ExternalCall{2, "CB_Report", {Text("nested")}});
    innerEnd = p.Receive();
    if (request)
      p.Send(PageDone{std::get<PageRequest>(*request).id, PageOutcome::Done});
    outerEnd = p.Receive();
  });
  RunUntil([&] { return peer.Finished(); });
  ASSERT_TRUE(request);
  const auto &asked = std::get<PageRequest>(*request);
  EXPECT_EQ(asked.function, "CB_ResultX");
  EXPECT_EQ(asked.texts, (std::vector<std::string>{"1", ""}));
  EXPECT_EQ(methods.journal, (std::vector<std::string>{"enter", "vt 8", "vt 10", "vt 10", "leave"}));
  EXPECT_EQ(outcome, PageOutcome::Done);
  EXPECT_EQ(innerEnd, Message(ExternalEnd{2, S_OK}));
  EXPECT_EQ(outerEnd, Message(ExternalEnd{1, S_OK}));
}

TEST_F(PageBridgeTest, RequestWithNoCallWaitingGoesToTheIdleExtension) {
  std::optional<Message> request;
  PeerThread peer(Path(), [&](Peer &p) {
    p.Send(GoodHello());
    request = p.Receive();
    if (request)
      p.Send(PageDone{std::get<PageRequest>(*request).id, PageOutcome::Threw});
    p.Receive(); // until the program lets go
  });
  RunUntil([&] { return bridge->Connected(); });
  EXPECT_EQ(bridge->Request("Tick", {"t"}), PageOutcome::Threw);
  bridge.reset(); // closes the connection, which ends the peer
  RunUntil([&] { return peer.Finished(); });
  ASSERT_TRUE(request);
  EXPECT_EQ(std::get<PageRequest>(*request).function, "Tick");
}

// The timer's request crosses an external call that the page made at the same moment: the extension runs
// the request inside that call, so its answer arrives while the program waits for the call's own request.
TEST_F(PageBridgeTest, RequestThatCrossesAnExternalCallEndsInOrder) {
  std::optional<PageOutcome> inner;
  methods.onCallsPage = [&] { inner = bridge->Request("CB_ResultInner", {}); };
  std::optional<Message> first, second, end;
  PeerThread peer(Path(), [&](Peer &p) {
    p.Send(GoodHello());
    first = p.Receive();
    p.Send(ExternalCall{1, "CB_CallsPage", {}}); // sent before the request was read
    if (first)
      p.Send(PageDone{std::get<PageRequest>(*first).id, PageOutcome::Done});
    second = p.Receive();
    if (second)
      p.Send(PageDone{std::get<PageRequest>(*second).id, PageOutcome::Missing});
    end = p.Receive();
  });
  RunUntil([&] { return bridge->Connected(); });
  EXPECT_EQ(bridge->Request("CB_ResultTimer", {"t"}), PageOutcome::Done);
  RunUntil([&] { return peer.Finished(); });
  ASSERT_TRUE(first && second);
  EXPECT_EQ(std::get<PageRequest>(*first).function, "CB_ResultTimer");
  EXPECT_EQ(std::get<PageRequest>(*second).function, "CB_ResultInner");
  EXPECT_EQ(inner, PageOutcome::Missing);
  EXPECT_EQ(methods.journal, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(end, Message(ExternalEnd{1, S_OK}));
}

TEST_F(PageBridgeTest, ExtensionThatGoesAwayEndsTheWait) {
  PeerThread peer(Path(), [&](Peer &p) {
    p.Send(GoodHello());
    p.Receive(); // the request, never answered
  });
  RunUntil([&] { return bridge->Connected(); });
  EXPECT_EQ(bridge->Request("Tick", {}), PageOutcome::Refused);
  RunUntil([&] { return peer.Finished(); });
  EXPECT_FALSE(bridge->Connected());
}

TEST_F(PageBridgeTest, PeersWithoutTheTokenAreClosed) {
  const std::vector<Message> openings[] = {
      {Hello{"not the token"}},
      {Hello{""}},
      {ExternalCall{1, "CB_Report", {}}},
  };
  for (const auto &opening : openings) {
    bool closed = false;
    PeerThread peer(Path(), [&](Peer &p) {
      for (const auto &message : opening)
        p.Send(message);
      p.Send(ExternalCall{2, "CB_Report", {}});
      closed = !p.Receive();
    });
    RunUntil([&] { return peer.Finished(); });
    EXPECT_TRUE(closed);
  }
  EXPECT_TRUE(methods.journal.empty());
  EXPECT_FALSE(bridge->Connected());
}

// Silent peers, each let in by the loop before the next comes.
class SilentPeers : public PageBridgeTest {
protected:
  void Open(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      peers.push_back(std::make_unique<Peer>(Path()));
      ASSERT_TRUE(peers.back()->Connected());
      const std::size_t n = peers.size();
      // Up to the cap each adds one waiting; beyond it each closes the oldest still open.
      RunUntil([&] {
        return n <= PageBridge::kMaxWaiting ? bridge->Waiting() == n
                                            : peers[n - 1 - PageBridge::kMaxWaiting]->ClosedByProgram();
      });
    }
  }
  std::size_t ClosedPeers() const {
    return static_cast<std::size_t>(
        std::count_if(peers.begin(), peers.end(), [](const auto &p) { return p->ClosedByProgram(); }));
  }

  platform::testing::FakeClock clock;
  platform::testing::FakeMessageLoop loop;
  std::vector<std::unique_ptr<Peer>> peers;
};

TEST_F(SilentPeers, AreBoundedAndClosedWhenTheirTimeIsUp) {
  Open(5 * PageBridge::kMaxWaiting);
  EXPECT_EQ(bridge->Waiting(), PageBridge::kMaxWaiting);
  EXPECT_EQ(ClosedPeers(), 4 * PageBridge::kMaxWaiting);

  // The extension still gets in beside them, and stays when their time is up.
  Peer extension(Path());
  ASSERT_TRUE(extension.Send(GoodHello()));
  RunUntil([&] { return bridge->Connected(); });
  EXPECT_EQ(bridge->Waiting(), PageBridge::kMaxWaiting - 1);

  clock.Advance(PageBridge::kHelloWaitMs - 1);
  ASSERT_TRUE(loop.FireTimer(bridge.get(), 1));
  EXPECT_EQ(bridge->Waiting(), PageBridge::kMaxWaiting - 1);
  clock.Advance(1);
  ASSERT_TRUE(loop.FireTimer(bridge.get(), 1));
  EXPECT_EQ(bridge->Waiting(), 0u);
  EXPECT_EQ(ClosedPeers(), peers.size());
  EXPECT_TRUE(bridge->Connected());
  EXPECT_FALSE(extension.ClosedByProgram());
  EXPECT_FALSE(loop.IsArmed(bridge.get(), 1)) << "nothing left to wait for";
}

TEST_F(SilentPeers, ATokenThatArrivedUnreadStillCounts) {
  Open(1);
  // The loop gets no turn between the token's arrival and the check.
  ASSERT_TRUE(peers[0]->Send(GoodHello()));
  clock.Advance(PageBridge::kHelloWaitMs);
  ASSERT_TRUE(loop.FireTimer(bridge.get(), 1));
  EXPECT_TRUE(bridge->Connected());
  EXPECT_FALSE(peers[0]->ClosedByProgram());
}

TEST_F(PageBridgeTest, StoppedBridgeTakesNoMoreRequests) {
  std::optional<Message> reply;
  PeerThread peer(Path(), [&](Peer &p) {
    p.Send(GoodHello());
    p.Send(ExternalCall{1, "CB_CallsPage", {}});
    reply = p.Receive();
  });
  bridge->SetHost(nullptr);
  RunUntil([&] { return peer.Finished(); });
  EXPECT_TRUE(methods.journal.empty());
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, Message(ExternalEnd{1, E_FAIL}));
  bridge->Stop();
  EXPECT_EQ(bridge->Request("Tick", {}), PageOutcome::Refused);
}

// The script object as CallPageFunction uses it: arguments come last first, the page gets them in order,
// and each way a page call can end has its own result.
TEST_F(PageBridgeTest, ScriptObjectCallsWithTextsInOrder) {
  const struct {
    PageOutcome outcome;
    HRESULT expected;
  } cases[] = {
      {PageOutcome::Done, S_OK},
      {PageOutcome::Missing, DISP_E_MEMBERNOTFOUND},
      {PageOutcome::Threw, DISP_E_EXCEPTION},
      {PageOutcome::Refused, E_FAIL},
  };
  std::vector<std::optional<Message>> requests;
  PeerThread peer(Path(), [&](Peer &p) {
    p.Send(GoodHello());
    for (const auto &c : cases) {
      requests.push_back(p.Receive());
      if (requests.back())
        p.Send(PageDone{std::get<PageRequest>(*requests.back()).id, c.outcome});
    }
    p.Receive(); // until the program lets go
  });
  RunUntil([&] { return bridge->Connected(); });
  auto script = ComPtr<IDispatch>::Attach(CreatePageScript(bridge));
  for (const auto &c : cases) {
    DISPID id = DISPID_UNKNOWN;
    ASSERT_EQ(script->GetIDsOfNames(u"CB_ResultSearchIPCam", LOCALE_SYSTEM_DEFAULT, &id), S_OK);
    DISPPARAMS params;
    params.rgvarg.push_back(VariantFromString(u"second"));
    params.rgvarg.push_back(VariantFromString(u"first \u00e9"));
    VARIANT result;
    EXCEPINFO exception;
    UINT argError = 0;
    EXPECT_EQ(script->Invoke(id, 0, DISPATCH_METHOD, params, &result, &exception, &argError), c.expected);
  }
  bridge.reset();
  RunUntil([&] { return peer.Finished(); });
  ASSERT_EQ(requests.size(), std::size(cases));
  for (const auto &request : requests) {
    ASSERT_TRUE(request);
    EXPECT_EQ(std::get<PageRequest>(*request).function, "CB_ResultSearchIPCam");
    EXPECT_EQ(std::get<PageRequest>(*request).texts, (std::vector<std::string>{"first \xc3\xa9", "second"}));
  }
}

TEST_F(PageBridgeTest, NoExtensionNoPageCalls) {
  EXPECT_FALSE(bridge->Connected());
  EXPECT_EQ(bridge->Request("Tick", {}), PageOutcome::Refused);
  auto script = ComPtr<IDispatch>::Attach(CreatePageScript(bridge));
  DISPID id = 0;
  EXPECT_TRUE(FAILED(script->GetIDsOfNames(u"Tick", LOCALE_SYSTEM_DEFAULT, &id)));
}

// Another user can neither reach the socket's folder nor, were it opened to them, be served.
TEST_F(PageBridgeTest, OtherUsersAreRefused) {
  if (geteuid() != 0)
    GTEST_SKIP() << "needs root to act as another user";
  // Everything the child needs is made before the fork: it only makes system calls.
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, Path().c_str(), sizeof address.sun_path - 1);
  const std::string hello = Encode(GoodHello());
  auto tryAsNobody = [&] {
    pid_t child = fork();
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0)
        _exit(3);
      int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        _exit(1);
      (void)!send(fd, hello.data(), hello.size(), MSG_NOSIGNAL);
      char byte;
      // Closed: an end of stream, or a reset when the program dropped the unread hello.
      _exit(recv(fd, &byte, 1, 0) <= 0 ? 2 : 4);
    }
    int status = -1;
    bool reaped = false;
    RunUntil([&] { return reaped || (reaped = waitpid(child, &status, WNOHANG) == child); });
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(tryAsNobody(), 1) << "the folder must keep other users out";
  ASSERT_EQ(g_chmod(bridge->Folder().c_str(), 0755), 0);
  ASSERT_EQ(g_chmod(Path().c_str(), 0777), 0);
  EXPECT_EQ(tryAsNobody(), 2) << "the peer check must close another user's connection";
  EXPECT_FALSE(bridge->Connected());
}

} // namespace
