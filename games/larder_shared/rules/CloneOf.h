#pragma once

namespace larder_shared {

// A clone of a template sprite of either sprite layer, or an empty part of
// that class when the data has none.
template <class T>
T* cloneOf(T* source)
{
    if (source)
        if (T* copy = dynamic_cast<T*>(source->clone()))
            return copy;
    return new T;
}

} // namespace larder_shared
