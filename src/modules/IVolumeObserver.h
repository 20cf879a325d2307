#pragma once
// Told when a volume goes away, so that what a library above the module library keeps
// for it (the search library's verse-text cache) goes with it. The shell provides it;
// without it nothing is told. Called on the thread that frees the volume.
class TVolume;

class IVolumeObserver {
public:
    virtual ~IVolumeObserver() = default;
    virtual void VolumeDestroyed(const TVolume* volume) = 0;
};
