// Static level geometry: every TileMap of the scene becomes a few TileMapColliders, one per
// group of tiles that share trigger flag, tag and layer, each on a child object of the map.

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/query_trees.h"
#include "engine/physics/tile_geometry.h"
#include "engine/physics/tile_map_collider.h"
#include "engine/scene/tile_map.h"

namespace engine {

void PhysicsWorld::OnComponentAdded(Scene& /*scene*/, Component& component) {
  if (auto* map = dynamic_cast<TileMap*>(&component)) TrackTileMap(*map);
}

void PhysicsWorld::TrackTileMap(TileMap& map) {
  TrackedTileMap tracked;
  tracked.object = map.gameObject().Ref();
  tracked.map = &map;
  tileMaps_.push_back(std::move(tracked));
  tileMapsDirty_ = true;
}

void PhysicsWorld::RefreshTileMaps() {
  tileMapsDirty_ = false;
  bool rebuilt = false;
  for (std::size_t i = 0; i < tileMaps_.size();) {
    TrackedTileMap& tracked = tileMaps_[i];
    GameObject* object = tracked.object.Get();
    if (object == nullptr || object->IsDestroying()) {
      // Its collider objects are its children and go with it.
      tileMaps_.erase(tileMaps_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
    // Version 0: not parsed yet (its creation step has not run); try again later.
    if (tracked.map->Version() == 0) {
      tileMapsDirty_ = true;
      continue;
    }
    if (tracked.map->Version() != tracked.builtVersion ||
        object->transform().Version() != tracked.builtTransformVersion) {
      BuildTileMap(tracked);
      rebuilt = true;
    }
  }
  if (rebuilt) trees_->OptimizeStatic();
}

void PhysicsWorld::BuildTileMap(TrackedTileMap& tracked) {
  GameObject& mapObject = *tracked.object.Get();
  std::vector<TileShapeGroup> groups = BuildTileGeometry(*tracked.map);
  std::vector<bool> used(tracked.groups.size(), false);
  for (TileShapeGroup& group : groups) {
    TileGroupSlot* slot = nullptr;
    for (std::size_t i = 0; i < tracked.groups.size(); ++i) {
      TileGroupSlot& s = tracked.groups[i];
      if (!used[i] && s.isTrigger == group.isTrigger && s.tag == group.tag && s.layer == group.layer && s.object) {
        slot = &s;
        used[i] = true;
        break;
      }
    }
    if (slot == nullptr) {
      int layer = Layers::NameToLayer(group.layer);
      if (layer < 0) {
        LogWarning(mapObject.Path() + ": tile layer '" + group.layer + "' is not a known layer; using Default");
        layer = 0;
      }
      std::string name = (group.isTrigger ? "trigger tiles " : "tiles ") + group.layer;
      if (group.tag != "Untagged") name += " " + group.tag;
      GameObject& object = scene_.CreateObject(std::move(name), &mapObject);
      object.SetTag(group.tag);
      object.SetLayer(layer);
      auto& collider = object.AddComponent<TileMapCollider>();
      collider.isTrigger = group.isTrigger;
      tracked.groups.push_back({object.Ref(), &collider, group.isTrigger, group.tag, group.layer});
      used.push_back(true);
      slot = &tracked.groups.back();
    }
    slot->collider->SetShapes(std::move(group.shapes));
    // Inside an open creation batch the collider's own activation comes later; the geometry is
    // needed now.
    if (!slot->collider->IsRegistered() && slot->object->activeInHierarchy() && slot->collider->enabled()) {
      AddCollider(*slot->collider);
    }
  }
  for (std::size_t i = 0; i < tracked.groups.size(); ++i) {
    if (!used[i] && tracked.groups[i].object) tracked.groups[i].collider->SetShapes({});
  }
  tracked.builtVersion = tracked.map->Version();
  tracked.builtTransformVersion = mapObject.transform().Version();
}

}  // namespace engine
