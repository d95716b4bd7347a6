// Figures of the page host in the real engine: the round trip of an external call that makes one page call,
// the time from start to the page's first external call, and the memory of the program plus the engine.
// Runs the real window, view and extension; needs a display (xvfb-run).
#include "platform/automation/dispatch.h"
#include "platform/browser/browser_control.h"
#include "platform/framework/win_app.h"
#include "platform/os/code_page.h"

#include <glib/gstdio.h>
#include <gtk/gtk.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace platform;

constexpr int kCalls = 1000;
// The first 100 gaps are left out of the figures, so that start-up effects don't weigh on the
// median.
constexpr int kWarmUp = 100;

// CALLS is a placeholder that main replaces before writing the page. The replacement takes the
// first match, so the word must not occur earlier in this text.
constexpr const char *kPage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>bench</title></head>
<body><h1>Bridge figures</h1><script>
external.CB_Ready();
function CB_ResultEcho(text) { return text; }
setTimeout(() => {
  for (let i = 0; i < CALLS; i++) external.CB_Echo(String(i));
  external.CB_Done();
}, 300);
</script></body></html>)html";

gint64 startTime;
gint64 firstCall;
// One time in microseconds per CB_Echo plus one for CB_Done; main takes its exit status from the
// count.
std::vector<gint64> arrivals;
std::unique_ptr<BrowserControl> control;

// Calls a page function with one text, the way the view's CallPageFunction does.
void CallPage(const char *name, const std::u16string &text) {
  auto document = control->CurrentDocument();
  IDispatch *raw = nullptr;
  if (!document || FAILED(document->get_Script(&raw)))
    return;
  // Attach takes over the reference that get_Script handed out, so it is released on every way
  // out.
  auto script = ComPtr<IDispatch>::Attach(raw);
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(script->GetIDsOfNames(FromCodePage(name, CP_UTF8), LOCALE_SYSTEM_DEFAULT, &id)))
    return;
  DISPPARAMS params;
  params.rgvarg.push_back(VariantFromString(text));
  VARIANT result;
  EXCEPINFO exception;
  UINT argError = 0;
  script->Invoke(id, 0, DISPATCH_METHOD, params, &result, &exception, &argError);
}

// PSS splits each shared page among the processes that map it, so the values of several processes
// can be added without counting a page twice. A process that has ended, or can't be read, counts
// as 0.
long PssKiB(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "Pss:" && in >> value)
      return value;
    in.ignore(1 << 16, '\n');
  }
  return 0;
}

int ParentOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  // The process name stands in parentheses and may hold spaces or parentheses itself, so parsing
  // starts after the last one: "42 (a) b) S 7" gives parent 7. A failed read gives 0, which is
  // never in the tree.
  auto close = line.rfind(')');
  int parent = 0;
  if (close != std::string::npos)
    std::sscanf(line.c_str() + close + 1, " %*c %d", &parent);
  return parent;
}

// Engine processes that are not ours: they share the engine's libraries and so lower our PSS.
int OtherEngineProcesses(const std::set<int> &ours) {
  int count = 0;
  DIR *proc = opendir("/proc");
  while (dirent *entry = readdir(proc)) {
    int pid = std::atoi(entry->d_name);
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    // The kernel cuts this name to 15 characters, so engine processes are matched by prefix;
    // "WebKitWebDriver" just fits and can be compared whole.
    if (pid > 0 && !ours.count(pid) && std::getline(comm, name) && name.rfind("WebKit", 0) == 0 &&
        name != "WebKitWebDriver")
      ++count;
  }
  closedir(proc);
  return count;
}

// This process and every process it started (the engine's web and network processes).
long TreePssKiB(int &others) {
  std::set<int> tree{getpid()};
  // /proc need not list a parent before its children, so passes repeat until one adds nothing.
  for (bool grew = true; grew;) {
    grew = false;
    DIR *proc = opendir("/proc");
    while (dirent *entry = readdir(proc)) {
      int pid = std::atoi(entry->d_name);
      if (pid > 0 && !tree.count(pid) && tree.count(ParentOf(pid)))
        grew = tree.insert(pid).second;
    }
    closedir(proc);
  }
  long total = 0;
  for (int pid : tree)
    total += PssKiB(pid);
  others = OtherEngineProcesses(tree);
  return total;
}

// Receives the page's external calls. Echo stamps the time before it calls back into the page, so
// the gap between two arrivals covers one whole trip, page call included.
class Methods : public DispatchTarget {
public:
  void Ready() { firstCall = g_get_monotonic_time(); }
  void Echo(const VARIANT &text) {
    arrivals.push_back(g_get_monotonic_time());
    CallPage("CB_ResultEcho", text.bstrVal.value_or(u""));
  }
  void Done() {
    // This stamp closes the trip of the last CB_Echo.
    arrivals.push_back(g_get_monotonic_time());
    // The report must come before the main loop ends, while the engine's processes still run and
    // their memory can be read.
    Report();
    gtk_main_quit();
  }
  std::span<const DispatchMethod> GetDispatchMap() const override {
    // Static, because the returned span only points at the map and must stay valid after the call.
    static const DispatchMethod map[] = {DispMethod<&Methods::Ready>("CB_Ready"),
                                         DispMethod<&Methods::Echo>("CB_Echo"),
                                         DispMethod<&Methods::Done>("CB_Done")};
    return map;
  }

private:
  static void Report() {
    std::vector<double> trips;
    // A full run has 1101 arrivals, 0 to 1100. Starting at 101 leaves 1000 trips, of which the
    // sorted entries 500 and 900 are the median and p90.
    for (std::size_t i = kWarmUp + 1; i < arrivals.size(); ++i)
      trips.push_back((arrivals[i] - arrivals[i - 1]) / 1000.0);
    std::sort(trips.begin(), trips.end());
    if (trips.empty())
      return;
    std::printf("round trip of an external call with one page call: median %.3f ms, p90 %.3f ms, max %.3f ms "
                "(%zu calls; target <= 0.2 ms)\n",
                trips[trips.size() / 2], trips[trips.size() * 9 / 10], trips.back(), trips.size());
    std::printf("start to the page's first external call: %.1f ms (target <= 500 ms)\n",
                (firstCall - startTime) / 1000.0);
    int others = 0;
    double megabytes = TreePssKiB(others) / 1024.0;
    std::printf(
        "memory of this benchmark plus engine: %.1f MB PSS (%d other engine processes share its libraries, "
        "which lowers the figure; the program's is engine_side_by_side's)\n",
        megabytes, others);
  }
};

class Host : public BrowserHost {
public:
  HRESULT GetExternal(IDispatch **dispatch) override {
    // The caller receives a reference of its own, while object_ keeps the one it was created with.
    object_->AddRef();
    *dispatch = object_.Get();
    return S_OK;
  }
  void OnCommand(UINT) override {}
  void OnCloseRequest() override { gtk_main_quit(); }

private:
  // Declared before object_, which is built on it and must be destroyed first.
  Methods methods_;
  ComPtr<IDispatch> object_ = ComPtr<IDispatch>::Attach(DispatchObject::Create(methods_));
};

} // namespace

int main(int argc, char **argv) {
  // Taken before anything else, so that the start figure includes setting up the user interface
  // and the engine.
  startTime = g_get_monotonic_time();
  if (!InitUserInterface(&argc, &argv)) {
    std::fprintf(stderr, "bridge_figures needs a display (run it under xvfb-run)\n");
    return 1;
  }
  gchar *folder = g_dir_make_tmp("bridge-bench-XXXXXX", nullptr);
  std::string page = kPage;
  page.replace(page.find("CALLS"), 5, std::to_string(kCalls + kWarmUp));
  std::string pagePath = std::string(folder) + "/index.html";
  g_file_set_contents(pagePath.c_str(), page.c_str(), -1, nullptr);

  WindowParameters parameters;
  parameters.width = 720;
  parameters.height = 550;
  parameters.style = 0x00CA0000;
  parameters.caption = "Kestrova LQ-5810A";
  control = CreateBrowserControl(parameters);
  Host host;
  // The host must be in place before Navigate, since the page calls CB_Ready as soon as its script
  // runs.
  control->SetHost(&host);
  control->SetPageFolder(folder);
  control->Navigate(pagePath);
  control->Show();
  // A page that never finishes must not hold the benchmark forever.
  g_timeout_add_seconds(
      60,
      [](gpointer) -> gboolean {
        std::fprintf(stderr, "bridge_figures: the page did not finish\n");
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  gtk_main();
  // control is global but holds a pointer to the local host, so it is closed and released here
  // while host still exists.
  control->Close();
  control.reset();
  g_unlink(pagePath.c_str());
  g_rmdir(folder);
  g_free(folder);
  // A run that ends with 1000 arrivals or fewer, by the timeout or a closed window, gives status
  // 1.
  return arrivals.size() > kCalls ? 0 : 1;
}
