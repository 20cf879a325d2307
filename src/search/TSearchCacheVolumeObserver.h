#pragma once
// The search library's part when a volume is freed (the module library's IVolumeObserver):
// its cached verse texts go with it, so they are neither kept for nothing nor found by
// another volume made later at the same address. The program provides it in the run's
// context.
#include "IVolumeObserver.h"
#include "TSearchTextCache.h"

class TSearchCacheVolumeObserver final : public IVolumeObserver {
public:
    void VolumeDestroyed(const TVolume* volume) override { TSearchTextCache::Forget(volume); }
};
