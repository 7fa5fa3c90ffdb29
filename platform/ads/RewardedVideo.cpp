/*
 * Forwards calls to the current ads service under the id received at construction. The service
 * does the work and raises this object's events.
 */
#include "platform/ads/RewardedVideo.h"

#include "platform/ads/AdsService.h"
#include "platform/core/Log.h"

namespace arena {

const char* AdErrorName(AdError error) {
  switch (error) {
    case AdError::NoFill: return "no fill";
    case AdError::NetworkError: return "network error";
    case AdError::InvalidRequest: return "invalid request";
  }
  return "error";
}

// Registration happens only here: an object made while no service runs keeps id 0, and its calls
// do nothing.
RewardedVideo::RewardedVideo(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {
  if (AdsService* service = AdsService::Current()) id_ = service->Register(this);
}

RewardedVideo::~RewardedVideo() { Destroy(); }

// Repeated calls are harmless because the id is cleared, so the destructor can follow an explicit
// Destroy.
void RewardedVideo::Destroy() {
  if (id_ == 0) return;
  if (AdsService* service = AdsService::Current()) service->Unregister(id_);
  id_ = 0;
}

void RewardedVideo::LoadAd(const AdRequest& request) {
  AdsService* service = AdsService::Current();
  if (!service || id_ == 0) {
    // Static, so the notice is logged once per process, not per object.
    static bool told = false;
    if (!told) Log::Info("ads: no ads service runs; rewarded videos never load");
    told = true;
    return;
  }
  service->Load(id_, request);
}

bool RewardedVideo::IsLoaded() const {
  AdsService* service = AdsService::Current();
  return service && id_ != 0 && service->IsLoaded(id_);
}

void RewardedVideo::Show() {
  if (AdsService* service = AdsService::Current(); service && id_ != 0) service->Show(id_);
}

}  // namespace arena
