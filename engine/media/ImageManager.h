#pragma once
#include "engine/frame/runtime/TaskManager.h"
#include "engine/frame/runtime/iTask.h"
#include "platform/system/CriticalSection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantor {

class ImageData;

// Keeps weak lists of the renderer's image data: managed textures, whose
// device copies survive a lost device, and render targets, whose copies
// die with it and are released when unused for a while.
class ImageManager : public iTask {
public:
    // The task manager's frame time is the clock.
    explicit ImageManager(std::weak_ptr<TaskManager> taskManager = {});
    ~ImageManager() override;
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    void registerImageData(const std::shared_ptr<ImageData>& data, bool managed);
    void unregisterImageData(const ImageData* data);
    void releaseTargets();
    // Milliseconds of the task manager's clock; 0 once it is gone.
    std::int64_t currentTime() const;
    // Once a frame: releases render targets not used for 500 ms.
    void update(int milliseconds) override;

    size_t managedCount() const;
    size_t targetCount() const;

private:
    // The address identifies an entry even while its data is being destroyed.
    struct Entry {
        const ImageData* address;
        std::weak_ptr<ImageData> data;
    };

    mutable platform::CriticalSection m_mutex{"ImageManager::m_VectorAccessMutex"};
    std::vector<Entry> m_managed;
    std::vector<Entry> m_targets;
    std::weak_ptr<TaskManager> m_taskManager;
};

} // namespace Vantor
