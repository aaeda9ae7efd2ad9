#pragma once
#include "platform/particlekit/PyroGraphics.h"

#include <cstddef>

// The particle kit as a program sees it: a library that loads effect files,
// files that hold named emitters, and emitter instances that simulate and
// draw particles. Objects are made by the kit and given back through their
// own destroy operation.
namespace PyroParticles {

// The interface version a program asks CreateParticleLibrary for.
constexpr int kInterfaceVersion = 0x10109;

class IPyroParticleEmitter {
public:
    // Moves the particles on by step seconds; time is the effect's clock.
    virtual void advance(float time, float step) = 0;
    // Emits what the step's share of the emitter's rate gives, at (x, y, z)
    // in the effect's own coordinates; nothing when emit is false.
    virtual void emit(float time, float step, float x, float y, float z, bool emit) = 0;
    // True while the emitter still emits or has particles alive.
    virtual bool isActive() const = 0;
    // Draws the live particles through the library's device.
    virtual void draw() = 0;
    virtual int particleCount() const = 0;
    virtual void destroy() = 0;

protected:
    virtual ~IPyroParticleEmitter() = default;
};

// A loaded effect file.
class IPyroFile {
public:
    // Makes the file's textures on the device; once, right after loading.
    virtual void prepare() = 0;
    // Lets the textures go; before the file is destroyed.
    virtual void release() = 0;
    virtual bool findEmitter(const char* name) const = 0;
    virtual int emitterCount() const = 0;
    // Null outside 0 .. count - 1.
    virtual const char* emitterName(int index) const = 0;
    // A new instance of the named emitter; null when the file has none.
    virtual IPyroParticleEmitter* createEmitter(const char* name) = 0;
    virtual void destroy() = 0;

protected:
    virtual ~IPyroFile() = default;
};

class IPyroLibrary {
public:
    // The device every file of the library prepares and draws on.
    virtual void init(PyroGraphics::IDevice* device) = 0;
    // A file by name from disk, or from bytes; null when it cannot be read
    // or is not a valid effect file (lastError says why).
    virtual IPyroFile* loadFile(const char* fileName) = 0;
    virtual IPyroFile* loadFileFromMemory(const void* data, std::size_t size, const char* name) = 0;
    virtual const char* lastError() const = 0;
    virtual void shutdown() = 0;
    virtual void destroy() = 0;

protected:
    virtual ~IPyroLibrary() = default;
};

} // namespace PyroParticles

// The kit's two entry points, as a program finds them in the kit's module:
// a library for the interface version (none for another), and its end.
extern "C" PyroParticles::IPyroLibrary* CreateParticleLibrary(int version);
extern "C" void DestroyParticleLibrary(PyroParticles::IPyroLibrary* library);
