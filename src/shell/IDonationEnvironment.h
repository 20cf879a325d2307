#pragma once
// What the donation notice reads of the machine it runs on: the clock of its rule and its
// window, and the two parts of the machine's identity. The program reads the real machine
// (TMachineDonationEnvironment); a test provides a machine and a date of its own.
#include <QDateTime>
#include <QString>

class IDonationEnvironment {
public:
    virtual ~IDonationEnvironment() = default;
    virtual QDateTime Now() const = 0;
    // The first network adapter's hardware address (Donation::GetMacAddress).
    virtual QString AdapterAddress() const = 0;
    // The root file system's identity (Donation::GetVolumeIdentity).
    virtual QString VolumeIdentity() const = 0;
};
