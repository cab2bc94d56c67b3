#pragma once
// An ad service that shows nothing and talks to no network: it logs and counts every request, so
// desktop builds run without ads and tests can check when the game asked for one.

#include <optional>

#include "engine/ads/ad_service.h"

namespace engine {

class LocalAdService final : public AdService {
 public:
  LocalAdService() = default;
  LocalAdService(const LocalAdService&) = delete;
  LocalAdService& operator=(const LocalAdService&) = delete;

  // Logs "ads: initialise".
  void Initialise() override;
  // Logs "ads: banner <top|bottom> <smart|standard>".
  void ShowBanner(BannerPosition position, BannerSize size) override;
  // Logs "ads: interstitial".
  void ShowInterstitial() override;

  int initialiseCount() const { return initialiseCount_; }
  int bannerCount() const { return bannerCount_; }
  int interstitialCount() const { return interstitialCount_; }
  // Empty until the first banner request.
  std::optional<BannerPosition> lastBannerPosition() const { return lastBannerPosition_; }
  std::optional<BannerSize> lastBannerSize() const { return lastBannerSize_; }

 private:
  int initialiseCount_ = 0;
  int bannerCount_ = 0;
  int interstitialCount_ = 0;
  std::optional<BannerPosition> lastBannerPosition_;
  std::optional<BannerSize> lastBannerSize_;
};

}  // namespace engine
