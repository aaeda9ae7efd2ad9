#pragma once
#include "engine/frame/core/MemoryBuffer.h"
#include "engine/frame/resources/ResourceObject.h"
#include "engine/frame/resources/iParticleDecoder.h"
#include "engine/frame/resources/iSoundDecoder.h"

#include <memory>

namespace Vantor {

// A resource whose load reads its whole file, loose or from the archive by
// its archive mode, for a decoder that takes bytes (sound samples, particle
// libraries). A file that cannot be read is "File not found.".
class ResourceFileBytes : public ResourceObject {
public:
    void load(ResourceManager* manager) override;
    std::shared_ptr<BaseObject> getObject() override { return shared_from_this(); }
    // Lets the bytes go with the load; holders of them keep theirs.
    void unload() override;

    // The file's bytes after a load without error; null otherwise.
    const std::shared_ptr<const MemoryBuffer_t>& bytes() const { return m_bytes; }

protected:
    void releaseBytes() { m_bytes.reset(); }

private:
    std::shared_ptr<const MemoryBuffer_t> m_bytes;
};

// A sound sample with its default volume, panning and pitch. With a decoder
// the load turns the file into the playable sound, which lookups hand out;
// without one (no sound layer) the resource keeps the file's bytes.
class ResourceSound : public ResourceFileBytes {
public:
    explicit ResourceSound(std::shared_ptr<iSoundDecoder> decoder = nullptr) : m_decoder(std::move(decoder)) {}

    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    // Reads the file; a file that is there but gives no sample is
    // "Unspecified.".
    void load(ResourceManager* manager) override;
    std::shared_ptr<BaseObject> getObject() override;
    void unload() override;
    std::string toString() const override;

    float volume() const { return m_volume; }
    float panning() const { return m_panning; }
    float pitch() const { return m_pitch; }

private:
    std::shared_ptr<iSoundDecoder> m_decoder;
    std::shared_ptr<BaseObject> m_sound;
    float m_volume = 1.0f;
    float m_panning = 1.0f;
    float m_pitch = 1.0f;
};

// A particle library file of the particle kit, read through the engine's
// file loading like every other resource (loose or from the archive). With
// a decoder the load turns it into the particle library, which lookups hand
// out; without one (no scene layer) the resource keeps the file's bytes.
class ResourceParticle : public ResourceFileBytes {
public:
    explicit ResourceParticle(std::shared_ptr<iParticleDecoder> decoder = nullptr) : m_decoder(std::move(decoder)) {}

    // Reads the file; one that is there but gives no library (or a game
    // without particle manager) is "Unspecified.".
    void load(ResourceManager* manager) override;
    std::shared_ptr<BaseObject> getObject() override;
    void unload() override;

private:
    std::shared_ptr<iParticleDecoder> m_decoder;
    std::shared_ptr<BaseObject> m_library;
};

} // namespace Vantor
