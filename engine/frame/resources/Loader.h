#pragma once

namespace Vantor {

// A decoder that several resources naming the same file can share through
// the resource manager's loader list, so that the file is decoded once.
class Loader {
public:
    virtual ~Loader() = default;
    // Whether other decodes the same file.
    virtual bool isSameAs(const Loader& other) const = 0;
};

} // namespace Vantor
