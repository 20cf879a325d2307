#pragma once
// Makes the grabber of global hot keys. Without the service the running display system's
// grabber is made (THotKeyGrabber::Create); tests provide one that makes a stand-in, since
// the offscreen platform grabs no keys.
class QObject;
class THotKeyGrabber;

class IHotKeyGrabberFactory {
public:
    virtual ~IHotKeyGrabberFactory() = default;
    // A new grabber owned by parent.
    virtual THotKeyGrabber* Create(QObject* parent) = 0;
};
