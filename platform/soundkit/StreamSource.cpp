/*
 * Decodes a stream ahead of playback into a ring that holds one second of stereo frames. fill()
 * reads chunks from the decoder and pushes them in; pop() takes them out one at a time and reports
 * loop boundaries and sync points when they are played, not when they are decoded. The decode lock
 * keeps fill() and seek() apart, while fill() holds the ring lock only for short updates, so the
 * mixer need not wait for its decoding.
 */
#include "platform/soundkit/StreamSource.h"

#include <algorithm>

namespace platform {
namespace {

constexpr long kChunkFrames = 2048;

} // namespace

std::int64_t StreamSource::bufferBytes(int rate)
{
    // Two 16-bit values per frame, for the ring and the scratch chunk: at 44100 Hz, (88200 + 4096)
    // * 2 = 184592 bytes.
    return (std::int64_t(rate) * 2 + kChunkFrames * 2) * std::int64_t(sizeof(std::int16_t));
}

std::shared_ptr<StreamSource> StreamSource::open(std::unique_ptr<PcmDecoder> decoder, bool looped, std::string& error)
{
    SampleBudget::Charge charge;
    if (!charge.holdAtLeast(bufferBytes(decoder->rate()))) {
        error = SampleBudget::kRefusal;
        return nullptr;
    }
    return std::make_shared<StreamSource>(std::move(decoder), looped, std::move(charge));
}

// The rate is read from m_decoder because the parameter has been moved from by then; m_decoder
// must stay declared before m_rate.
StreamSource::StreamSource(std::unique_ptr<PcmDecoder> decoder, bool looped, SampleBudget::Charge charge)
    : m_decoder(std::move(decoder)), m_rate(m_decoder->rate()), m_looped(looped),
      m_ring(static_cast<std::size_t>(m_rate) * 2), m_capacity(static_cast<std::size_t>(m_rate)),
      m_scratch(static_cast<std::size_t>(kChunkFrames) * 2), m_charge(std::move(charge))
{
}

void StreamSource::fill()
{
    std::lock_guard<std::mutex> decoding(m_decodeLock);
    const int channels = m_decoder->channels();
    // A looping file that gives nothing twice in a row would spin: it ends.
    int emptyPasses = 0;
    for (;;) {
        std::size_t room;
        {
            std::lock_guard<std::mutex> ring(m_ringLock);
            if (m_ended)
                return;
            // Frames are added only under the decode lock, so this room can grow but not shrink
            // before push().
            room = m_capacity - m_count;
        }
        if (room == 0)
            return;
        const long wanted = static_cast<long>(std::min<std::size_t>(room, kChunkFrames));
        const long got = m_decoder->read(m_scratch.data(), wanted);
        if (got > 0) {
            emptyPasses = 0;
            push(m_scratch.data(), got, channels);
            continue;
        }
        // The first empty read of a looped stream rewinds it; a second in a row, damaged data (-1)
        // or a failed rewind ends it.
        const bool again = got == 0 && m_looped && ++emptyPasses < 2 && m_decoder->seek(0);
        std::lock_guard<std::mutex> ring(m_ringLock);
        if (again)
            m_passStarts.push_back(m_pushedTotal);
        else
            m_ended = true;
    }
}

void StreamSource::push(const std::int16_t* frames, long count, int channels)
{
    std::lock_guard<std::mutex> ring(m_ringLock);
    for (long i = 0; i < count; ++i) {
        // The slot after the newest frame, wrapped: with capacity 100, m_read 90 and m_count 15 it
        // is slot 5. Mono goes to both sides.
        const std::size_t at = ((m_read + m_count) % m_capacity) * 2;
        const std::int16_t left = frames[i * channels];
        m_ring[at] = left;
        m_ring[at + 1] = channels > 1 ? frames[i * channels + 1] : left;
        ++m_count;
    }
    m_pushedTotal += static_cast<std::uint64_t>(count);
}

bool StreamSource::seek(std::uint64_t frame)
{
    std::lock_guard<std::mutex> decoding(m_decodeLock);
    const bool moved = m_decoder->seek(frame);
    std::lock_guard<std::mutex> ring(m_ringLock);
    // The ring is emptied even when the move fails; the source then stands ended at frame 0 until
    // a later seek succeeds.
    m_read = 0;
    m_count = 0;
    m_pushedTotal = m_poppedTotal = 0;
    m_passStarts.clear();
    m_ended = !moved;
    m_readFrame = moved ? frame : 0;
    m_position.store(m_readFrame);
    m_nextSync = static_cast<std::size_t>(std::lower_bound(m_syncPoints.begin(), m_syncPoints.end(), m_readFrame)
                                          - m_syncPoints.begin());
    return moved;
}

void StreamSource::addSyncPoints(const std::vector<std::uint32_t>& frames)
{
    std::lock_guard<std::mutex> ring(m_ringLock);
    m_syncPoints.insert(m_syncPoints.end(), frames.begin(), frames.end());
    std::sort(m_syncPoints.begin(), m_syncPoints.end());
    // Points behind the next frame wait for the next pass: with points 100 and 500 and m_readFrame
    // at 300, 500 comes next.
    m_nextSync = static_cast<std::size_t>(std::lower_bound(m_syncPoints.begin(), m_syncPoints.end(), m_readFrame)
                                          - m_syncPoints.begin());
}

// passEnded and syncPoint are written only when there is something to report, so the caller sets
// them beforehand.
bool StreamSource::pop(float& left, float& right, bool& passEnded, std::int64_t& syncPoint)
{
    if (m_count == 0)
        return false;
    // The totals run on across passes: if the first pass pushed 1000 frames, the boundary is met
    // once 1000 have been taken, just before frame 0 plays again.
    if (!m_passStarts.empty() && m_passStarts.front() == m_poppedTotal) {
        m_passStarts.pop_front();
        m_readFrame = 0;
        m_nextSync = 0;
        passEnded = true;
    }
    const std::size_t at = m_read * 2;
    left = m_ring[at];
    right = m_ring[at + 1];
    m_read = (m_read + 1) % m_capacity;
    --m_count;
    ++m_poppedTotal;
    // One point at most is reported per frame; the <= lets a duplicate follow on the next frame.
    if (m_nextSync < m_syncPoints.size() && m_syncPoints[m_nextSync] <= m_readFrame) {
        syncPoint = m_syncPoints[m_nextSync];
        ++m_nextSync;
    }
    ++m_readFrame;
    return true;
}

} // namespace platform
