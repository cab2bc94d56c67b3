#pragma once
// The advertising service the game asks for banners and interstitials, and the one process-wide
// instance it goes through. Platforms with an ad network plug in their own implementation.

#include <memory>

namespace engine {

enum class BannerPosition { Top, Bottom };
enum class BannerSize { SmartBanner, Standard };

class AdService {
 public:
  virtual ~AdService() = default;
  // Prepares the service; the game calls it once at start.
  virtual void Initialise() = 0;
  // Asks for a banner at the given edge of the screen.
  virtual void ShowBanner(BannerPosition position, BannerSize size) = 0;
  // Asks for a full-screen ad between scenes.
  virtual void ShowInterstitial() = 0;
};

// The service in use; a LocalAdService until SetAdService installs another.
AdService& Ads();
// Replaces the service in use (null puts a fresh LocalAdService back). References from Ads() taken
// before the call are no longer valid.
void SetAdService(std::unique_ptr<AdService> service);

}  // namespace engine
