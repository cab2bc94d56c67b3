/*
 * Stands in for an ad network by counting and logging each request. A banner request also
 * overwrites the remembered position and size, so only the latest one can be read back.
 */
#include "engine/ads/local_ad_service.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void LocalAdService::Initialise() {
  ++initialiseCount_;
  Log("ads: initialise");
}

void LocalAdService::ShowBanner(BannerPosition position, BannerSize size) {
  ++bannerCount_;
  lastBannerPosition_ = position;
  lastBannerSize_ = size;
  const char* where = position == BannerPosition::Top ? "top" : "bottom";
  const char* kind = size == BannerSize::SmartBanner ? "smart" : "standard";
  Log(std::string("ads: banner ") + where + " " + kind);
}

void LocalAdService::ShowInterstitial() {
  ++interstitialCount_;
  Log("ads: interstitial");
}

}  // namespace engine
