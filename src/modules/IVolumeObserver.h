#pragma once
// Told as a volume goes away, so the libraries above this one drop what they keep for it
// (the search library's verse-text cache is keyed by the volume's address, which a new
// volume may take over). None is a legitimate state: nothing is kept then.
class TVolume;

class IVolumeObserver {
public:
    virtual ~IVolumeObserver() = default;
    // Called from the volume's destructor, on the thread that frees it.
    virtual void VolumeDestroyed(const TVolume* volume) = 0;
};
