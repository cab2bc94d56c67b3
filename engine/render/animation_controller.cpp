#include "engine/render/animation_controller.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render/same_text.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/asset_paths.h"
#include "engine/scene/json_fields.h"
#include "engine/scene/json_file.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Strips spaces only, not tabs or line breaks, and returns a view into the caller's characters.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// One condition as written: "speed > 0.1", "speed < 0.1", "isGrounded", "!isGrounded", "hurt".
std::string ParseCondition(const AnimationController& c, std::string_view text, AnimCondition& out) {
  // An empty return value means success. After a failure out may be half filled, so the caller
  // drops it.
  text = Trim(text);
  // The first operator splits the text: "speed > 0.1" gives "speed" and "0.1". There is no ">=":
  // it leaves "= 0.1", which is refused as a number.
  const std::size_t op = text.find_first_of("<>");
  if (op != std::string_view::npos) {
    const std::string_view name = Trim(text.substr(0, op));
    const std::string_view number = Trim(text.substr(op + 1));
    out.param = c.FindParam(name);
    if (out.param < 0) return "unknown parameter '" + std::string(name) + "'";
    if (c.params()[static_cast<std::size_t>(out.param)].type != AnimParamType::Float) {
      return "'" + std::string(name) + "' is not a float parameter, so it cannot be compared";
    }
    const char* end = number.data() + number.size();
    auto [ptr, ec] = std::from_chars(number.data(), end, out.threshold);
    // from_chars stops at the first character that does not fit, so comparing ptr with end refuses
    // trailing text as in "0.5s".
    if (ec != std::errc() || ptr != end || number.empty()) return "expected a number after the operator";
    out.op = text[op] == '>' ? AnimConditionOp::Greater : AnimConditionOp::Less;
    return "";
  }
  const bool negated = !text.empty() && text.front() == '!';
  // Trimmed again after the mark, so "! isGrounded" reads like "!isGrounded".
  const std::string_view name = Trim(negated ? text.substr(1) : text);
  out.param = c.FindParam(name);
  if (out.param < 0) return "unknown parameter '" + std::string(name) + "'";
  switch (c.params()[static_cast<std::size_t>(out.param)].type) {
    case AnimParamType::Bool: out.op = negated ? AnimConditionOp::IsFalse : AnimConditionOp::IsTrue; return "";
    case AnimParamType::Trigger:
      if (negated) return "a trigger cannot be negated";
      out.op = AnimConditionOp::Triggered;
      return "";
    case AnimParamType::Float: break;
  }
  return "the float parameter '" + std::string(name) + "' needs '>' or '<' and a number";
}

}  // namespace

int AnimationController::FindParam(std::string_view name) const {
  for (std::size_t i = 0; i < params_.size(); ++i) {
    if (SameText(params_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

int AnimationController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (SameText(states_[i].name, name)) return static_cast<int>(i);
  }
  return -1;
}

std::unique_ptr<AnimationController> AnimationController::FromJson(const json& doc, const std::string& file,
                                                                   std::vector<std::string>& errors) {
  auto c = std::make_unique<AnimationController>();
  auto error = [&](const std::string& where, const std::string& what) { errors.push_back(file + where + ": " + what); };
  if (!doc.is_object()) {
    error("", "expected a JSON object with parameters, states and transitions");
    return nullptr;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "parameters" && it.key() != "states" && it.key() != "transitions" && it.key() != "default" &&
        it.key() != "comment") {
      error("/" + it.key(), "unknown key (expected parameters, states, transitions, default, comment)");
    }
  }

  if (auto params = doc.find("parameters"); params != doc.end()) {
    if (!params->is_object()) error("/parameters", "expected an object of name: default");
    for (auto it = params->begin(); params->is_object() && it != params->end(); ++it) {
      AnimParam p;
      p.name = it.key();
      const json& v = it.value();
      if (v.is_boolean()) {
        p.type = AnimParamType::Bool;
        p.defaultValue = v.get<bool>() ? 1.0f : 0.0f;
      } else if (v.is_number()) {
        p.type = AnimParamType::Float;
        p.defaultValue = v.get<float>();
      } else if (v == "trigger") {
        p.type = AnimParamType::Trigger;
      } else {
        error("/parameters/" + it.key(), "expected a number (float), true/false (bool) or \"trigger\"");
        continue;
      }
      c->params_.push_back(std::move(p));
    }
  }

  auto states = doc.find("states");
  if (states == doc.end() || !states->is_array() || states->empty()) {
    error("/states", "expected a non-empty list of states");
    return nullptr;
  }
  const SpriteAtlas& atlas = SpriteAtlas::Get();
  for (std::size_t i = 0; i < states->size(); ++i) {
    const json& s = (*states)[i];
    const std::string where = "/states/" + std::to_string(i);
    AnimState st;
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
      error(where, "expected {\"name\", \"frames\", \"fps\", \"loop\", \"events\"}");
      continue;
    }
    st.name = s["name"].get<std::string>();
    if (c->FindState(st.name) >= 0) error(where + "/name", "the state '" + st.name + "' is defined twice");
    const json frames = s.value("frames", json());
    if (!frames.is_array() || frames.empty()) error(where + "/frames", "expected a non-empty list of sprite frame names");
    for (std::size_t f = 0; frames.is_array() && f < frames.size(); ++f) {
      const SpriteFrame* frame = frames[f].is_string() ? atlas.Find(frames[f].get<std::string>()) : nullptr;
      if (frame == nullptr) {
        error(where + "/frames/" + std::to_string(f), "no sprite frame called " + frames[f].dump());
        continue;
      }
      st.frames.push_back(frame);
      st.frameNames.push_back(frame->name);
    }
    if (s.contains("fps") && (!s["fps"].is_number() || s["fps"].get<float>() < 0.0f)) {
      error(where + "/fps", "expected a number of frames per second, 0 or more");
    } else {
      st.fps = s.value("fps", st.fps);
    }
    if (s.contains("loop") && !s["loop"].is_boolean()) error(where + "/loop", "expected true or false");
    else st.loop = s.value("loop", st.loop);
    if (s.contains("clearTriggers") && !s["clearTriggers"].is_boolean()) error(where + "/clearTriggers", "expected true or false");
    else st.clearTriggers = s.value("clearTriggers", false);
    const json events = s.value("events", json::array());
    if (!events.is_array()) error(where + "/events", "expected a list of events");
    for (std::size_t e = 0; events.is_array() && e < events.size(); ++e) {
      const json& ev = events[e];
      const std::string ew = where + "/events/" + std::to_string(e);
      if (!ev.is_object() || !ev.contains("frame") || !ev["frame"].is_number_integer() || !ev.contains("message") ||
          !ev["message"].is_string()) {
        error(ew, "expected {\"frame\": <index>, \"message\": <operation name>}");
        continue;
      }
      AnimEvent event{ev["frame"].get<int>(), ev["message"].get<std::string>()};
      if (event.frame < 0 || event.frame >= static_cast<int>(st.frames.size())) {
        error(ew + "/frame", "expected a frame index of this state (0 to " + std::to_string(st.frames.size()) + " - 1)");
        continue;
      }
      st.events.push_back(std::move(event));
    }
    c->states_.push_back(std::move(st));
  }

  if (auto def = doc.find("default"); def != doc.end()) {
    c->defaultState_ = def->is_string() ? c->FindState(def->get<std::string>()) : -1;
    if (c->defaultState_ < 0) {
      error("/default", "expected the name of a state");
      c->defaultState_ = 0;
    }
  }

  const json transitions = doc.value("transitions", json::array());
  if (!transitions.is_array()) error("/transitions", "expected a list of transitions");
  std::vector<AnimTransition> fromAny;
  std::vector<AnimTransition> fromState;
  for (std::size_t i = 0; transitions.is_array() && i < transitions.size(); ++i) {
    const json& t = transitions[i];
    const std::string where = "/transitions/" + std::to_string(i);
    if (!t.is_object() || !t.contains("from") || !t.contains("to") || !t["to"].is_string()) {
      error(where, "expected {\"from\", \"to\", \"when\", \"exitTime\"}");
      continue;
    }
    AnimTransition tr;
    tr.to = c->FindState(t["to"].get<std::string>());
    if (tr.to < 0) error(where + "/to", "no state called " + t["to"].dump());
    if (t.contains("exitTime")) {
      if (!t["exitTime"].is_number() || t["exitTime"].get<float>() < 0.0f) {
        error(where + "/exitTime", "expected a normalized time, 0 or more (1 = the end of the state)");
      } else {
        tr.exitTime = t["exitTime"].get<float>();
      }
    }
    if (t.contains("toSelf") && !t["toSelf"].is_boolean()) error(where + "/toSelf", "expected true or false");
    else tr.toSelf = t.value("toSelf", false);
    if (t.contains("except")) {
      const json& except = t["except"];
      if (!except.is_array() || t["from"] != "*") error(where + "/except", "expected a list of states, with \"from\": \"*\"");
      for (std::size_t k = 0; except.is_array() && k < except.size(); ++k) {
        const int state = except[k].is_string() ? c->FindState(except[k].get<std::string>()) : -1;
        if (state < 0) error(where + "/except/" + std::to_string(k), "no state called " + except[k].dump());
        else tr.except.push_back(state);
      }
    }
    const json when = t.value("when", json::array());
    for (std::size_t k = 0; when.is_array() && k < when.size(); ++k) {
      AnimCondition cond;
      const std::string problem =
          when[k].is_string() ? ParseCondition(*c, when[k].get<std::string>(), cond) : "expected a condition string";
      if (!problem.empty()) {
        error(where + "/when/" + std::to_string(k), problem);
        continue;
      }
      tr.conditions.push_back(cond);
    }
    if (!when.is_array()) error(where + "/when", "expected a list of conditions");
    if (tr.conditions.empty() && tr.exitTime < 0.0f) {
      error(where, "a transition needs a condition or an exitTime, or it would fire every frame");
    }
    // "from" is "*" (any state), a state name, or a list of state names.
    const json from = t["from"].is_array() ? t["from"] : json::array({t["from"]});
    for (const json& f : from) {
      if (f == "*") {
        tr.from = AnimTransition::kAnyState;
        fromAny.push_back(tr);
        continue;
      }
      tr.from = f.is_string() ? c->FindState(f.get<std::string>()) : -1;
      if (tr.from < 0) {
        error(where + "/from", "no state called " + f.dump() + " (\"*\" means any state)");
        continue;
      }
      fromState.push_back(tr);
    }
  }
  c->transitions_ = std::move(fromAny);
  c->transitions_.insert(c->transitions_.end(), fromState.begin(), fromState.end());
  if (!errors.empty()) return nullptr;
  // For each state, the transitions that can leave it, in the order above.
  c->transitionsFrom_.resize(c->states_.size());
  for (std::size_t s = 0; s < c->states_.size(); ++s) {
    const int state = static_cast<int>(s);
    for (std::size_t i = 0; i < c->transitions_.size(); ++i) {
      const AnimTransition& t = c->transitions_[i];
      if (t.from != AnimTransition::kAnyState && t.from != state) continue;
      if (t.from == AnimTransition::kAnyState && t.to == state && !t.toSelf) continue;
      if (std::find(t.except.begin(), t.except.end(), state) != t.except.end()) continue;
      c->transitionsFrom_[s].push_back(static_cast<int>(i));
    }
  }
  return c;
}

namespace {
// Holds a controller, or the error text of a load that failed.
struct CacheEntry {
  std::unique_ptr<AnimationController> controller;
  std::string error;
};
// Created on first use, so it does not depend on the order in which globals are set up.
// std::less<> allows lookup by string_view without building a string.
std::map<std::string, CacheEntry, std::less<>>& Cache() {
  static std::map<std::string, CacheEntry, std::less<>> cache;
  return cache;
}
}  // namespace

// controller must not be null, as it is written to at once. The cache takes ownership, and the
// returned pointer stays valid even after a later Install under the same name.
const AnimationController* AnimationController::Install(std::string name,
                                                        std::unique_ptr<AnimationController> controller) {
  controller->name_ = name;
  CacheEntry& entry = Cache()[name];
  // Animators may still point at the one replaced: it lives on until the program ends.
  static std::vector<std::unique_ptr<AnimationController>> retired;
  if (entry.controller) retired.push_back(std::move(entry.controller));
  entry.controller = std::move(controller);
  // An earlier Load of this name may have failed and left its message here.
  entry.error.clear();
  return entry.controller.get();
}

const AnimationController* AnimationController::Load(std::string_view name, std::string* error) {
  auto& cache = Cache();
  auto it = cache.find(name);
  // Failures are stored too, so a broken file is read once and later calls repeat the stored
  // message. Only Install replaces an entry, so an edited file is not picked up during the run.
  if (it == cache.end()) {
    CacheEntry entry;
    const std::string path = AssetPaths::Animation(name);
    // An invalid name is refused before any file is opened.
    if (!AssetPaths::IsValidAssetName(name)) {
      entry.error = Quoted(name) + " is not a valid animation name";
    } else {
      const ParsedFile file = ReadJsonFile(path);
      std::vector<std::string> errors;
      if (!file.ok) errors.push_back(file.error);
      else entry.controller = FromJson(file.document, path, errors);
      for (const std::string& e : errors) entry.error += (entry.error.empty() ? "" : "\n") + e;
      if (entry.controller) entry.controller->name_ = std::string(name);
    }
    it = cache.emplace(std::string(name), std::move(entry)).first;
  }
  // On success this writes an empty string, which clears whatever the caller had in it.
  if (error != nullptr) *error = it->second.error;
  return it->second.controller.get();
}

}  // namespace engine
