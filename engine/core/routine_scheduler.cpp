/*
 * Runs coroutines and delayed messages for components, both held as entries with a wake time.
 * Start runs a routine up to its first wait at once; after that Step resumes whatever is due.
 * While a step or a routine is running, new entries go to started_ and stopped ones are only
 * marked dead. Flush frees the dead and merges the two lists once nothing is running.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// Waits end when the clock is within this of the wake time, so 90 frames of 1/60 s make 1.5 s.
constexpr double kWakeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto* list : {&entries_, &started_}) {
    for (Entry& e : *list) {
      if (e.handle) e.handle.destroy();
    }
  }
}

// Records what the routine now waits for, or returns false when it has finished. At time 2.0,
// WaitSeconds(1.5) gives a wake time of 3.5.
bool RoutineScheduler::Park(Entry& e, double now) {
  if (e.handle.done()) return false;
  const RoutineWait& w = e.handle.promise().wait;
  e.frameWait = w.kind != RoutineWait::Kind::Seconds;
  e.wakeTime = now + (e.frameWait ? 0.0 : w.seconds);
  e.parkStep = completed_;
  return true;
}

void RoutineScheduler::Resume(std::vector<Entry>& list, std::size_t at, double now) {
  // Copied out because the routine may start others, and the growing list may then move its
  // entries. The index stays valid.
  const Routine::Handle h = list[at].handle;
  // A counter and not a flag, since a running routine can start another one inside its own step.
  ++running_;
  h.resume();
  --running_;
  // The list may have grown meanwhile, but nothing is erased while a routine runs.
  Entry& e = list[at];
  // A routine that stopped itself while running is already dead and must not be parked again.
  if (!e.dead && !Park(e, now)) e.dead = true;
}

int RoutineScheduler::Start(Component& owner, Routine routine, double now) {
  Entry e;
  e.owner = &owner;
  e.handle = routine.Release();
  if (!e.handle) return 0;
  e.id = nextId_++;
  const int id = e.id;
  // Listed before its first step, so that a StopAllRoutines inside that step finds it.
  std::vector<Entry>& list = stepping_ || running_ > 0 ? started_ : entries_;
  list.push_back(e);
  Resume(list, list.size() - 1, now);
  Flush();
  return id;
}

void RoutineScheduler::CallLater(Component& owner, std::string name, float seconds, double now) {
  Entry e;
  e.owner = &owner;
  // The entry has no coroutine handle, which is how Step tells a message from a routine.
  e.message = std::move(name);
  e.wakeTime = now + seconds;
  e.parkStep = completed_;
  e.id = nextId_++;
  (stepping_ || running_ > 0 ? started_ : entries_).push_back(std::move(e));
}

void RoutineScheduler::Step(double now) {
  stepping_ = true;
  // Index loop: a resumed routine may start or stop others.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    // After 5 completed steps, an entry parked before or during the sixth holds 5, so the sixth
    // skips it and the seventh is the first that may run it.
    if (e.dead || e.parkStep >= completed_) continue;
    if (!e.frameWait && e.wakeTime > now + kWakeSlack) continue;
    if (!e.handle) {
      Component* owner = e.owner;
      const std::string message = std::move(e.message);
      // Marked dead before the call, so the message is delivered once whatever the handler starts
      // or stops.
      e.dead = true;
      owner->HandleMessage(message);
      continue;
    }
    Resume(entries_, i, now);
  }
  // Cleared before Flush, which does nothing while a step is under way.
  stepping_ = false;
  ++completed_;
  Flush();
}

void RoutineScheduler::Flush() {
  // A coroutine may only be destroyed while suspended, and callers further up still use indexes
  // into these lists.
  if (running_ > 0 || stepping_) return;
  auto freeDead = [](std::vector<Entry>& list) {
    for (Entry& e : list) {
      if (e.dead && e.handle) {
        e.handle.destroy();
        e.handle = {};
      }
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.dead; }), list.end());
  };
  freeDead(entries_);
  freeDead(started_);
  for (Entry& e : started_) entries_.push_back(std::move(e));
  started_.clear();
}

// An unknown id changes nothing. A routine that stops itself runs on to its next wait and is freed
// afterwards.
void RoutineScheduler::Stop(int id) {
  for (auto* list : {&entries_, &started_}) {
    for (Entry& e : *list) {
      if (e.id == id) e.dead = true;
    }
  }
  Flush();
}

// Also cancels the owner's pending CallLater messages, as they are entries too.
void RoutineScheduler::StopAll(const Component& owner) {
  for (auto* list : {&entries_, &started_}) {
    for (Entry& e : *list) {
      if (e.owner == &owner) e.dead = true;
    }
  }
  Flush();
}

bool RoutineScheduler::IsRunning(int id) const {
  for (const auto* list : {&entries_, &started_}) {
    for (const Entry& e : *list) {
      // A stopped entry counts as not running even before Flush has removed it.
      if (e.id == id && !e.dead) return true;
    }
  }
  return false;
}

}  // namespace engine
