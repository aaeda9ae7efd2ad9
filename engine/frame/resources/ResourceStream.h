#pragma once
#include "engine/frame/resources/ResourceObject.h"

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

namespace Vantor {

class SoundStream;

// Streamed music: the file is opened when it plays; loading checks that it
// is there and reads its sync points.
class ResourceStream : public ResourceObject {
public:
    void readProperties(const PropertyNode* node) override;
    void readLua(const LuaVar& table) override;
    void load(ResourceManager* manager) override;
    std::shared_ptr<BaseObject> getObject() override;
    void unload() override;
    std::string toString() const override;

    const std::string& syncPointsFile() const { return m_syncPointsFile; }

private:
    // The values of the file's "SyncPoints"; a file that is missing
    // or does not parse adds none.
    std::vector<std::uint32_t> readSyncPoints() const;

    std::shared_ptr<SoundStream> m_stream;
    std::string m_syncPointsFile;
    float m_volume = 1.0f;
    float m_panning = 0.0f;
};

} // namespace Vantor
