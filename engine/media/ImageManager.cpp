#include "engine/media/ImageManager.h"

#include "engine/media/ImageData.h"

#include <algorithm>
#include <mutex>

namespace Vantor {

namespace {
constexpr std::int64_t kTargetIdleMs = 500;

template <class Entries>
bool eraseFirst(Entries& list, const ImageData* data)
{
    auto it = std::find_if(list.begin(), list.end(), [data](const auto& entry) { return entry.address == data; });
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}
} // namespace

ImageManager::ImageManager(std::weak_ptr<TaskManager> taskManager) : m_taskManager(std::move(taskManager)) {}

ImageManager::~ImageManager() { releaseTargets(); }

void ImageManager::registerImageData(const std::shared_ptr<ImageData>& data, bool managed)
{
    std::lock_guard lock(m_mutex);
    (managed ? m_managed : m_targets).push_back({data.get(), data});
}

void ImageManager::unregisterImageData(const ImageData* data)
{
    std::lock_guard lock(m_mutex);
    if (!eraseFirst(m_managed, data))
        eraseFirst(m_targets, data);
}

void ImageManager::releaseTargets()
{
    std::lock_guard lock(m_mutex);
    // By index: the last owner may drop a data inside the loop, and its
    // destructor then removes its entry from this list.
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (auto data = m_targets[i].data.lock())
            data->release();
    }
}

std::int64_t ImageManager::currentTime() const
{
    auto manager = m_taskManager.lock();
    return manager ? static_cast<std::int64_t>(manager->currentFrameTime()) : 0;
}

void ImageManager::update(int)
{
    auto manager = m_taskManager.lock();
    if (!manager)
        return;
    const std::int64_t limit = static_cast<std::int64_t>(manager->currentFrameTime()) - kTargetIdleMs;
    std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < m_targets.size(); ++i) {
        auto data = m_targets[i].data.lock();
        if (data && !data->lost() && data->lastUse() < limit)
            data->release();
    }
}

size_t ImageManager::managedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_managed.size();
}

size_t ImageManager::targetCount() const
{
    std::lock_guard lock(m_mutex);
    return m_targets.size();
}

} // namespace Vantor
