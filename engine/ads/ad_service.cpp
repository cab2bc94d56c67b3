/*
 * Owns the process-wide ad service, creating a LocalAdService on first use if none is set.
 */
#include "engine/ads/ad_service.h"

#include <utility>

#include "engine/ads/local_ad_service.h"

namespace engine {

namespace {

std::unique_ptr<AdService>& Current() {
  static std::unique_ptr<AdService> service;
  return service;
}

}  // namespace

AdService& Ads() {
  std::unique_ptr<AdService>& service = Current();
  if (service == nullptr) service = std::make_unique<LocalAdService>();
  return *service;
}

// Destroys the old service, so references from Ads() end here; null restores the lazy default.
void SetAdService(std::unique_ptr<AdService> service) { Current() = std::move(service); }

}  // namespace engine
