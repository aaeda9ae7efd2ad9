#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/ObjectLock.h"

namespace window {

// The metrics object a font makes on first use and keeps while it lives;
// every caller gets a reference of its own. Serves the fonts of both
// window layers.
template <class Metrics>
class LazyMetrics {
public:
    LazyMetrics() = default;
    ~LazyMetrics() { lang::release(m_metrics); }
    LazyMetrics(const LazyMetrics&) = delete;
    LazyMetrics& operator=(const LazyMetrics&) = delete;

    template <class Font>
    Metrics* get(Font* font)
    {
        // Every read of the pointer is under the font's monitor: a check
        // outside it could see the pointer before the metrics it points to
        // are written.
        lang::ObjectLock guard(font, true);
        if (!m_metrics)
            m_metrics = new Metrics(font);
        m_metrics->addRef();
        return m_metrics;
    }

private:
    Metrics* m_metrics = nullptr;
};

} // namespace window
