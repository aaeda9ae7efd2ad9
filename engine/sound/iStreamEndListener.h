#pragma once
#include <memory>

namespace Vantor {

class SoundStream;

// What the sound manager tells when a stream it waits for (queued play) has
// ended: the GUI's command binding implements it, so the sound layer needs
// nothing above it. Called on the main thread.
class iStreamEndListener {
public:
    virtual ~iStreamEndListener() = default;
    virtual void streamEnded(const std::shared_ptr<SoundStream>& current) = 0;
};

} // namespace Vantor
