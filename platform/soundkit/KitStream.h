#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class SoundKit;
class StreamSource;

// The caller's handle of an open stream. Dropping it closes the stream: its
// voice stops and no callback of it runs any more.
class KitStream {
public:
    KitStream(std::weak_ptr<SoundKit> kit, std::shared_ptr<StreamSource> source);
    ~KitStream();
    KitStream(const KitStream&) = delete;
    KitStream& operator=(const KitStream&) = delete;

    // Called on the kit's event thread each time the stream reaches the end
    // of its data (for a looping stream, at the end of every pass).
    void setEndCallback(std::function<void()> callback);
    // Called on the kit's event thread when playback passes a sync point.
    void setSyncCallback(std::function<void(std::uint32_t)> callback);
    // Frame offsets in any order (see StreamSource::addSyncPoints).
    void addSyncPoints(const std::vector<std::uint32_t>& frames);

    const std::shared_ptr<StreamSource>& source() const { return m_source; }

private:
    std::weak_ptr<SoundKit> m_kit;
    std::shared_ptr<StreamSource> m_source;
};

} // namespace platform
