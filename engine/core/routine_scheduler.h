#pragma once
// Runs the routines of one scene: each frame's routine step resumes those whose wait is over.

#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;

class RoutineScheduler final {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Takes the routine, runs its first step now, and keeps it if it waits. now = scaled game time.
  int Start(Component& owner, Routine routine, double now);
  // Calls owner.HandleMessage(name) once, seconds from now.
  void CallLater(Component& owner, std::string name, float seconds, double now);
  // Resumes every routine whose wait has passed at time now; routines started meanwhile wait for
  // the next step.
  void Step(double now);
  void Stop(int id);
  void StopAll(const Component& owner);
  bool IsRunning(int id) const;
  // Number of live routines and pending calls.
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    Component* owner = nullptr;
    Routine::Handle handle;  // null for a delayed call
    std::string message;
    double wakeTime = 0.0;
    int id = 0;
    bool frameWait = false;
    long parkStep = 0;  // steps completed when it started waiting
    bool dead = false;
  };
  // Records what the routine waits for after a step; false when it has finished.
  bool Park(Entry& e, double now);
  // Resumes one routine; dead routines are freed only once no routine is running.
  void Resume(std::vector<Entry>& list, std::size_t at, double now);
  // Frees stopped routines and merges those started during a step, when nothing is running.
  void Flush();

  std::vector<Entry> entries_;
  std::vector<Entry> started_;  // routines started during Step, merged after it
  bool stepping_ = false;
  int running_ = 0;  // routines being resumed right now (a routine may start another)
  int nextId_ = 1;
  long completed_ = 0;  // steps completed; a wait never ends in the step it began in
};

}  // namespace engine
