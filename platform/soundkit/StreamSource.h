#pragma once
#include "platform/soundkit/PcmDecoder.h"
#include "platform/soundkit/SampleBudget.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The kit's side of a stream: the decoder and the frames decoded ahead of
// the mixer. The feeder (the kit's own thread, or the caller of render in
// pull mode) decodes into a ring; the mixer takes frames out. Lock order:
// decode lock, then the kit's lock, then the ring lock.
class StreamSource {
public:
    // A source over the decoder, its frames ahead charged to the total of
    // decoded sounds first: one file opened as many streams holds a second
    // of frames for each, so a data file naming it many times would
    // otherwise hold memory without end. Null, with the error, when the
    // total is spent.
    static std::shared_ptr<StreamSource> open(std::unique_ptr<PcmDecoder> decoder, bool looped, std::string& error);
    // Frames decoded ahead: a second at the stream's rate.
    StreamSource(std::unique_ptr<PcmDecoder> decoder, bool looped, SampleBudget::Charge charge);
    // What a stream at the rate holds besides its decoder.
    static std::int64_t bufferBytes(int rate);

    int rate() const { return m_rate; }

    // Feeder side: decodes until the ring is full or the data ends.
    void fill();
    // Moves decoding and playback to the frame, dropping what was decoded
    // ahead. False when the decoder cannot go there.
    bool seek(std::uint64_t frame);
    // Sync points are frame offsets, given in any order; each is reported
    // once per pass. A data file may list very many, so they are sorted
    // once, not placed one by one.
    void addSyncPoints(const std::vector<std::uint32_t>& frames);

    // Mixer side, with the ring lock held. Takes the next stereo frame;
    // false when none is decoded yet. A pass boundary (loop) or a sync
    // point crossed is reported through the flags.
    bool pop(float& left, float& right, bool& passEnded, std::int64_t& syncPoint);
    // Decoding has ended and every frame has been taken.
    bool exhausted() const { return m_ended && m_count == 0; }
    std::mutex& ringLock() { return m_ringLock; }

    // The frame being played (the stream's position).
    std::uint64_t position() const { return m_position.load(); }
    void setPlayedFrame(std::uint64_t frame) { m_position.store(frame); }
    std::uint64_t nextFrame() const { return m_readFrame; }

    // Called by the thread that dispatches the kit's events.
    std::function<void()> endCallback;
    std::function<void(std::uint32_t)> syncCallback;
    std::mutex callbackLock;

private:
    void push(const std::int16_t* frames, long count, int channels);

    std::mutex m_decodeLock;
    std::unique_ptr<PcmDecoder> m_decoder;
    int m_rate;
    bool m_looped;

    std::mutex m_ringLock;
    std::vector<std::int16_t> m_ring;
    std::size_t m_capacity;
    std::size_t m_read = 0;
    std::size_t m_count = 0;
    bool m_ended = false;
    std::uint64_t m_pushedTotal = 0;
    std::uint64_t m_poppedTotal = 0;
    // Totals of pushed frames at which a new pass through the file begins.
    std::deque<std::uint64_t> m_passStarts;
    std::uint64_t m_readFrame = 0;
    std::vector<std::uint32_t> m_syncPoints;
    std::size_t m_nextSync = 0;
    std::atomic<std::uint64_t> m_position{0};
    std::vector<std::int16_t> m_scratch;
    SampleBudget::Charge m_charge;
};

} // namespace platform
