/*
 * Checks the local ad service's log lines and counters, and the access point through which Ads()
 * reaches the current service. The first test drives a LocalAdService directly; the second swaps
 * services with SetAdService. The access point outlives a test, so the second test sets it to null
 * before it starts and again at the end.
 */
#include "engine/ads/ad_service.h"

#include <gtest/gtest.h>

#include "engine/ads/local_ad_service.h"
#include "engine/core/log.h"

namespace engine {
namespace {

TEST(LocalAdServiceTest, LogsAndCountsEachRequest) {
  LogCapture log;
  LocalAdService ads;
  EXPECT_FALSE(ads.lastBannerPosition().has_value());

  ads.Initialise();
  ads.ShowBanner(BannerPosition::Top, BannerSize::SmartBanner);
  ads.ShowBanner(BannerPosition::Bottom, BannerSize::Standard);
  ads.ShowInterstitial();

  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ads: initialise", "ads: banner top smart",
                                                   "ads: banner bottom standard",
                                                   "ads: interstitial"}));
  EXPECT_EQ(ads.initialiseCount(), 1);
  EXPECT_EQ(ads.bannerCount(), 2);
  EXPECT_EQ(ads.interstitialCount(), 1);
  EXPECT_EQ(ads.lastBannerPosition(), BannerPosition::Bottom);
  EXPECT_EQ(ads.lastBannerSize(), BannerSize::Standard);
}

// Adds each request to an int owned by the test, which can still be read once the service itself
// has been handed over. The int must outlive the service.
class CountingAds final : public AdService {
 public:
  explicit CountingAds(int& calls) : calls_(calls) {}
  void Initialise() override { ++calls_; }
  void ShowBanner(BannerPosition, BannerSize) override { ++calls_; }
  void ShowInterstitial() override { ++calls_; }

 private:
  int& calls_;
};

TEST(AdServiceTest, AccessPointDefaultsToLocalAndCanBeReplaced) {
  LogCapture log;
  SetAdService(nullptr);
  auto* local = dynamic_cast<LocalAdService*>(&Ads());
  ASSERT_NE(local, nullptr);
  Ads().ShowInterstitial();
  EXPECT_EQ(local->interstitialCount(), 1);

  int calls = 0;
  SetAdService(std::make_unique<CountingAds>(calls));
  // Drops the local service's own line, so an empty log below shows that the replacement alone
  // took the request.
  log.Clear();
  Ads().ShowInterstitial();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(calls, 1);

  SetAdService(nullptr);
  auto* fresh = dynamic_cast<LocalAdService*>(&Ads());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->interstitialCount(), 0);
}

}  // namespace
}  // namespace engine
