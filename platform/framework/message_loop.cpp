/*
 * Runs the user-interface thread's work on GLib's default main context. The main loop, nested
 * waits, posted tasks and timers all dispatch from it, so a nested wait keeps the others going.
 * Timers are keyed by owner and id and owned by a map, while their GLib sources hold plain
 * pointers to them; stopping a timer must therefore deal with both.
 */
#include "platform/framework/message_loop.h"

#include "platform/os/nested_loop.h"
#include "platform/os/replaceable.h"

#include <glib.h>

#include <map>
#include <memory>
#include <utility>

namespace platform {

namespace {

// The GLib main context of the user-interface thread.
class GlibMessageLoop : public MessageLoop {
public:
  void Run() override {
    loop_ = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop_);
    // loop_ is cleared before the loop is released, so a later Quit finds nothing to act on.
    g_main_loop_unref(std::exchange(loop_, nullptr));
  }
  void Quit() override {
    if (loop_)
      g_main_loop_quit(loop_);
  }
  void RunNestedUntil(const std::function<bool()> &done) override {
    NestedLoop nested;
    // The condition is tested before each blocking iteration, so one that already holds dispatches
    // nothing.
    while (!done())
      g_main_context_iteration(nullptr, TRUE);
  }
  void Post(std::function<void()> task) override {
    // The heap copy outlives this call; the source's destroy callback frees it, whether or not the
    // task ran.
    auto *work = new std::function<void()>(std::move(task));
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()> *>(data))();
          return G_SOURCE_REMOVE;
        },
        work, [](gpointer data) { delete static_cast<std::function<void()> *>(data); });
  }
  void StartTimer(const void *owner, UINT_PTR id, UINT interval, std::function<void()> tick) override {
    // The old timer must go first: replacing its map entry alone would free a Timer its source
    // still points to.
    StopTimer(owner, id);
    auto timer = std::make_unique<Timer>();
    timer->tick = std::move(tick);
    Timer *raw = timer.get();
    raw->source = g_timeout_add(interval, &GlibMessageLoop::Tick, raw);
    timers_[{owner, id}] = std::move(timer);
  }
  bool StopTimer(const void *owner, UINT_PTR id) override {
    auto found = timers_.find({owner, id});
    if (found == timers_.end())
      return false;
    g_source_remove(found->second->source);
    // A timer stopped from its own tick lives until that tick returns.
    if (found->second->ticking)
      found->second.release()->stopped = true;
    timers_.erase(found);
    return true;
  }

private:
  struct Timer {
    std::function<void()> tick;
    guint source = 0;
    bool ticking = false;
    bool stopped = false;
  };
  static gboolean Tick(gpointer data) {
    auto *timer = static_cast<Timer *>(data);
    timer->ticking = true;
    timer->tick();
    timer->ticking = false;
    // StopTimer gave up ownership during the tick, so the timer is freed here, once its function
    // has returned.
    if (timer->stopped) {
      delete timer;
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  }

  GMainLoop *loop_ = nullptr;
  std::map<std::pair<const void *, UINT_PTR>, std::unique_ptr<Timer>> timers_;
};

} // namespace

MessageLoop &CurrentMessageLoop() {
  return Replaceable<MessageLoop, GlibMessageLoop>::Current();
}

void InstallMessageLoop(MessageLoop *loop) {
  Replaceable<MessageLoop, GlibMessageLoop>::Install(loop);
}

} // namespace platform
