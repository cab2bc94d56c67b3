/*
 * Checks a button's scene data and delivers its bound messages. Validate refuses lists that do not
 * pair up by index or hold an empty message, and Send then walks the pairs in order, press and
 * release alike.
 */
#include "engine/ui/ui_button.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {

REGISTER_COMPONENT(UiButton);

namespace {
// what is the prefix of both field names: "press" with 2 and 1 gives "pressTargets and
// pressMessages must pair up (2 targets, 1 messages)".
std::string PairError(std::string_view what, std::size_t targets, std::size_t messages) {
  return std::string(what) + "Targets and " + std::string(what) + "Messages must pair up (" +
         std::to_string(targets) + " targets, " + std::to_string(messages) + " messages)";
}
}  // namespace

void UiButton::Fields(FieldVisitor& v) {
  v("interactable", interactable);
  v("pressTargets", pressTargets);
  v("pressMessages", pressMessages);
  v("releaseTargets", releaseTargets);
  v("releaseMessages", releaseMessages);
  v("pressedTint", pressedTint);
  v("pressedSprite", pressedSprite);
  v("holders", holders_, FieldUse::State);
}

std::string UiButton::Validate() {
  if (pressTargets.size() != pressMessages.size()) {
    return PairError("press", pressTargets.size(), pressMessages.size());
  }
  if (releaseTargets.size() != releaseMessages.size()) {
    return PairError("release", releaseTargets.size(), releaseMessages.size());
  }
  auto empty = [](const std::string& m) { return m.empty(); };
  if (std::any_of(pressMessages.begin(), pressMessages.end(), empty) ||
      std::any_of(releaseMessages.begin(), releaseMessages.end(), empty)) {
    return "a button message must name an operation";
  }
  return {};
}

void UiButton::Send(const std::vector<ObjectRef>& targets, const std::vector<std::string>& messages) {
  // Index loop over a count fixed up front: an operation may hide or destroy this very button.
  const std::size_t n = std::min(targets.size(), messages.size());
  // Each target is resolved only when its turn comes, because an earlier message may have
  // destroyed it. A missing target or an unhandled message does not stop the later pairs.
  for (std::size_t i = 0; i < n; ++i) {
    GameObject* target = targets[i].Get();
    if (target == nullptr) continue;  // destroyed since the scene was loaded
    if (!target->SendMessage(messages[i])) {
      LogWarning("button '" + gameObject().Path() + "': nothing on '" + target->Path() + "' handles '" +
                 messages[i] + "'");
    }
  }
}

}  // namespace engine
